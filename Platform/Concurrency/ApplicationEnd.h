#pragma once
// Steps run on the main thread as the application ends, while its application object still
// lives: emptying caches of toolkit values, closing settings files. A library that holds such
// values registers its step; the owner of the application object runs them
// (platform::host::Application does, in its destructor), so no toolkit value is destroyed after
// the application object is gone.

namespace platform::concurrency {

// Registers `step` once (a second registration of the same function is ignored). Any thread.
void atApplicationEnd(void (*step)());

// Runs every registered step, the latest registered first. They stay registered: the next
// application to end runs them again.
void runApplicationEndSteps();

}  // namespace platform::concurrency
