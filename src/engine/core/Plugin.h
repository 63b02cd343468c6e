#pragma once
// Plugins: shared modules the programs load with dlopen when they first need what they hold, so
// that a run which never needs them never loads their libraries.
#include <string>

namespace engine {

struct PluginSymbol {
    void* address = nullptr;
    std::string why;  // when there is no address
};

// Loads the plugin file (it stays loaded; a second call finds it loaded) from beside the program,
// from the library folder of an installed one (../lib/cheesepot/) or wherever the system's loader
// looks, and finds one of its symbols.
PluginSymbol LoadPluginSymbol(const std::string& file, const char* symbol);

}  // namespace engine
