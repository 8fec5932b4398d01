#pragma once
// Tasks tied to a view: started when it appears (after the render), cancelled when it
// disappears, restarted when the id changes. They run on the main executor.
#include <functional>

#include "Platform/Concurrency/Task.h"
#include "Platform/UI/View.h"

namespace platform::ui {

class ViewHost;

// Shows `items` as a context menu at `at` (root coordinates); implemented by the menu layer.
void showContextMenu(ViewHost& host, const Views& items, Point at);

}  // namespace platform::ui
