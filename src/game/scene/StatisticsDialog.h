// The statistics dialog's inside: the card of figures and the card of the graph, under the
// dialog's title, with the colours and sizes of both series.
#pragma once

#include "engine/scene/Math.h"

namespace engine {
class SceneObject;
}

namespace game {

class StatisticsPanel;

// Adds the panel component to the dialog's root and builds its figures and graph into the
// dialog's panel of the given size, below its title.
StatisticsPanel& BuildStatisticsContent(engine::SceneObject& root, engine::SceneObject& panel, engine::Vector2 size);

}  // namespace game
