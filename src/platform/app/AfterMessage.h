#pragma once
// What only an error's message needed, let go once the clerk was told.
#include <functional>

// Runs f once, when TApplication::HandleException has next shown an error
// (or swallowed the silent abort, whose user was told already). f must not
// throw.
void AfterNextMessage(std::function<void()> f);
