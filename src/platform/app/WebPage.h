// The browser page around the web build (compiled only with emscripten): the window reports here
// when the page is hidden, loses focus or goes away, moments after which no frame may come soon.
#pragma once

namespace Engine::WebPage
{

// Hands the window's pending events to the game now and flushes the saves to the browser's storage.
void DeliverUrgentEvents();

} // namespace Engine::WebPage
