// The statistics dialog's inside: the card of figures and the card of the graph, under the
// dialog's title, with the colours and sizes of both series.
#pragma once

#include "engine/scene/Math.h"

namespace engine {
class SceneObject;
}

namespace game {

class StatisticsPanel;

// Builds the statistics' figures and graph into the dialog's panel of the given size, below
// its title, and hands them to the component that fills them.
void BuildStatisticsContent(StatisticsPanel& statistics, engine::SceneObject& panel, engine::Vector2 size);

}  // namespace game
