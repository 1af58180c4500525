// In the sanitizer build: leaks that are the system libraries' own kept out of the leak report. A
// leak is left out when a frame of its allocation's stack lies in a library named here; the
// program's own leaks, allocated by its own code, are all still reported.
extern "C" const char* __lsan_default_suppressions() {
  return
      // D-Bus: SDL asks the session bus about the screen saver and input methods; libdbus keeps
      // its connection and type tables for the life of the process.
      "leak:libdbus-1.so\n"
      // Xlib, XCB and the X extensions SDL loads: the display's locale, input method and
      // extension records, kept after the display is closed.
      "leak:libX11.so\n"
      "leak:libxcb\n"
      "leak:libXext.so\n"
      "leak:libXi.so\n"
      "leak:libXcursor.so\n"
      "leak:libXrandr.so\n"
      "leak:libXfixes.so\n"
      "leak:libXss.so\n"
      "leak:libxkbcommon.so\n"
      "leak:libwayland-client.so\n"
      // The sound servers' clients SDL loads to find an audio device.
      "leak:libpulse.so\n"
      "leak:libpulsecommon\n"
      "leak:libpipewire-0.3.so\n"
      "leak:libasound.so\n";
}

// The list of suppressions used would follow every run's own last line on standard error.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

// Libraries SDL loads stay loaded to the end: the leak report can name the library of a frame
// only while it is mapped, and unnamed frames would be suppressed by nothing.
extern "C" int dlclose(void* /*handle*/) { return 0; }
