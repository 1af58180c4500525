// The front-ends loaded from their modules, which lie in the program's own folder in the build tree,
// and in the installed tree where the install put them, found from the program's folder so that
// any prefix works. The folder is the executable's, never one from the environment: no other code
// can be slipped in.
#include <dlfcn.h>
#include <unistd.h>

#include <climits>

#include "host/FrontEndModules.h"

namespace beeldorama::host {
namespace {

std::string ProgramFolder() {
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return ".";
  const std::string program(path, static_cast<size_t>(length));
  return program.substr(0, program.rfind('/'));
}

#ifndef BEELDORAMA_MODULE_FOLDER
#error "BEELDORAMA_MODULE_FOLDER: where the install puts the modules, from the program's folder"
#endif

std::string ModulePath(const char* module) {
  const std::string folder = ProgramFolder();
  const std::string beside = folder + "/" + module;
  if (access(beside.c_str(), F_OK) == 0) return beside;
  return folder + "/" BEELDORAMA_MODULE_FOLDER "/" + module;
}

std::unique_ptr<FrontEnd> OpenFromModule(const char* module, const char* entry, const FrontEndContext& context,
                                         std::string& error) {
  const std::string path = ModulePath(module);
  // Never closed: the front-end's code runs until the process ends.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  const auto open = handle != nullptr ? reinterpret_cast<OpenFrontEndEntry>(dlsym(handle, entry)) : nullptr;
  if (open == nullptr) {
    const char* why = dlerror();
    error = "beeldorama: " + path + " laadt niet" + (why != nullptr ? std::string(" (") + why + ")" : "");
    return nullptr;
  }
  return std::unique_ptr<FrontEnd>(open(&context, &error));
}

}  // namespace

std::unique_ptr<FrontEnd> OpenTerminalFrontEnd(const FrontEndContext& context, std::string& error) {
  return OpenFromModule(kTerminalModule, kTerminalEntry, context, error);
}

std::unique_ptr<FrontEnd> OpenWindowFrontEnd(const FrontEndContext& context, std::string& error) {
  return OpenFromModule(kWindowModule, kWindowEntry, context, error);
}

}  // namespace beeldorama::host
