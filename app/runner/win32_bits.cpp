/*
 * Connects the program to a console, a COM apartment and the desktop's light or dark setting; the
 * calls that enter and leave the apartment must pair on the same thread.
 */
#include "win32_bits.h"

#include <windows.h>

#include <dwmapi.h>
#include <io.h>
#include <objbase.h>

#include <cstdio>
#include <iostream>

namespace quillet::app::runner {

namespace {

// DWMWA_USE_IMMERSIVE_DARK_MODE, named in newer SDKs only.
constexpr DWORD kImmersiveDarkMode = 20;

void sendToConsole(FILE* stream, int descriptor) {
  FILE* reopened = nullptr;
  if (freopen_s(&reopened, "CONOUT$", "w", stream) != 0) _dup2(_fileno(stdout), descriptor);
}

}  // namespace

void attachConsole() {
  // With no parent console to join, a new one is made only under a debugger; otherwise the streams
  // stay as they were.
  if (!AttachConsole(ATTACH_PARENT_PROCESS) && !(IsDebuggerPresent() && AllocConsole())) return;
  // stdout goes first because stderr's fallback in sendToConsole copies stdout's descriptor.
  sendToConsole(stdout, 1);
  sendToConsole(stderr, 2);
  std::ios::sync_with_stdio();
}

void enterComApartment() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }

void leaveComApartment() { CoUninitialize(); }

void applyTitleBarTheme(WId window) {
  DWORD light = 1;
  DWORD size = sizeof light;
  if (RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                   L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &light, &size) != ERROR_SUCCESS)
    return;
  // A stored 0 means dark; any other number means light.
  const BOOL dark = light == 0 ? TRUE : FALSE;
  DwmSetWindowAttribute(reinterpret_cast<HWND>(window), kImmersiveDarkMode, &dark, sizeof dark);
}

bool isColourisationChange(const void* message) {
  return static_cast<const MSG*>(message)->message == WM_DWMCOLORIZATIONCOLORCHANGED;
}

}  // namespace quillet::app::runner
