# The engine's sources, folder by folder. A new source file goes here: the build refuses
# one that no list names.
set(CRAFTER_ENGINE_SOURCES
  src/engine/audio/AudioOutput.cpp
  src/engine/audio/MixerAudioDevice.cpp
  src/engine/audio/SoundLength.cpp
  src/engine/audio/SoundPlayer.cpp

  src/engine/base/Clock.cpp
  src/engine/base/Log.cpp
  src/engine/base/LogFile.cpp
  src/engine/base/NumberChars.cpp
  src/engine/base/Placeholders.cpp
  src/engine/base/PortableNumberChars.cpp

  src/engine/render/DrawnTexts.cpp
  src/engine/render/FontCache.cpp
  src/engine/render/GamepadInput.cpp
  src/engine/render/LayoutCache.cpp
  src/engine/render/Occlusion.cpp
  src/engine/render/PngFile.cpp
  src/engine/render/PngRenderer.cpp
  src/engine/render/Renderer.cpp
  src/engine/render/SceneDrawer.cpp
  src/engine/render/SdlPainter.cpp
  src/engine/render/SpriteRaster.cpp
  src/engine/render/TextLayout.cpp
  src/engine/render/TextureCache.cpp
  src/engine/render/WindowPlacement.cpp
  src/engine/render/WindowRenderer.cpp

  src/engine/runtime/Engine.cpp
  src/engine/runtime/Input.cpp
  src/engine/runtime/KeyNames.cpp
  src/engine/runtime/Random.cpp

  src/engine/scene/Component.cpp
  src/engine/scene/Math.cpp
  src/engine/scene/Routine.cpp
  src/engine/scene/Scene.cpp
  src/engine/scene/SceneObject.cpp

  src/engine/services/Analytics.cpp
  src/engine/services/AttributionSdk.cpp
  src/engine/services/SocialSdk.cpp

  src/engine/storage/BackupSet.cpp
  src/engine/storage/Catalogue.cpp
  src/engine/storage/Base64.cpp
  src/engine/storage/ExportedSave.cpp
  src/engine/storage/FileLock.cpp
  src/engine/storage/ImageSize.cpp
  src/engine/storage/JsonReader.cpp
  src/engine/storage/PlayerStore.cpp
  src/engine/storage/PluralRule.cpp
  src/engine/storage/PreferenceStore.cpp
  src/engine/storage/Resources.cpp
  src/engine/storage/Sha256.cpp
  src/engine/storage/SqlitePreferenceStore.cpp
  src/engine/storage/StoreFiles.cpp
  src/engine/storage/TextAsset.cpp
  src/engine/storage/TextPreferenceStore.cpp

  src/engine/tween/Ease.cpp
  src/engine/tween/Tween.cpp
  src/engine/tween/TweenManager.cpp
  src/engine/tween/Tweens.cpp

  src/engine/ui/Button.cpp
  src/engine/ui/Camera.cpp
  src/engine/ui/Canvas.cpp
  src/engine/ui/CanvasGroup.cpp
  src/engine/ui/EventSystem.cpp
  src/engine/ui/FocusNavigator.cpp
  src/engine/ui/Graphic.cpp
  src/engine/ui/Label.cpp
  src/engine/ui/LayoutGroup.cpp
  src/engine/ui/RectTransform.cpp
  src/engine/ui/RichText.cpp
  src/engine/ui/ScrollView.cpp
  src/engine/ui/UiFactory.cpp
  src/engine/ui/UiLayout.cpp
  src/engine/ui/UiSystem.cpp
  src/engine/ui/UiTraversal.cpp
  src/engine/ui/UiTweens.cpp
)
