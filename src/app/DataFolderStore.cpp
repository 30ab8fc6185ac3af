#include "app/DataFolderStore.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/storage/PlayerStore.h"

namespace app {

DataFolderStore OpenDataFolderStore(const std::string& folder) {
  DataFolderStore result;
  // Names of kept files carry the real time, whatever clock the game itself runs on.
  engine::PlayerStoreResult store = engine::OpenPlayerStore(folder, engine::SystemClock());
  if (!store.CanStart()) {
    result.Error = store.Message;
    // The reason is added unless the message already gives it, so that it is said once.
    if (!store.Reason.empty() && store.Message.find(store.Reason) == std::string::npos) {
      result.Error += " (" + store.Reason + ")";
    }
    return result;
  }
  if (store.Status == engine::PlayerStoreStatus::RecoveredFromDamage) result.Notice = store.Message;
  result.StoreFile = store.Store->Path();
  result.NewStore = store.Store->CreatedNow();
  result.Store = std::move(store.Store);
  return result;
}

}  // namespace app
