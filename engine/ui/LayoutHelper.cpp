#include "engine/ui/LayoutHelper.h"

#include "engine/ui/CanvasRebuildRegistry.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void LayoutHelper::MarkLayoutForRebuild(RectTransform& rect) { CanvasRebuildRegistry::RegisterForLayoutRebuild(rect); }

void LayoutHelper::ForceRebuildLayoutImmediate(RectTransform& rect) { RunLayout(rect); }

void LayoutHelper::RunLayout(RectTransform& /*rect*/) {}

}  // namespace engine
