// Window properties: XChangeProperty, XGetWindowProperty, XDeleteProperty.
// A window keeps them by the atom's name, so a predefined atom (XA_WM_NAME)
// and the interned atom of the same name ("WM_NAME") are one property. The
// window-manager properties also act on the Win32 window: WM_NAME and
// _NET_WM_NAME title it, WM_NORMAL_HINTS bound its frame's size.
#include "display/properties.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "display/events.h"
#include "display/window_proc.h"
#include "display/windows.h"
#include "graphics/utf8.h"

namespace xdisplay {
namespace {

// STRING is Latin-1 by the letter; programs also store UTF-8 in it, which is
// taken as such when it is valid.
std::wstring TitleText(const WindowProperty& property) {
  std::string bytes(property.data.begin(), property.data.end());
  bool utf8 = bytes.empty() || AtomName(property.type) == "UTF8_STRING" ||
              MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), int(bytes.size()), nullptr, 0) > 0;
  if (utf8) return xgraphics::Utf8ToWide(bytes.c_str());
  return std::wstring(property.data.begin(), property.data.end());
}

void QueuePropertyNotify(Window window, const DrawableRecord& record, std::string_view name, int state) {
  if (!(record.event_mask & PropertyChangeMask)) return;
  XEvent event{};
  event.xproperty.type = PropertyNotify;
  event.xproperty.window = window;
  event.xproperty.atom = XInternAtom(CurrentDisplay(), std::string(name).c_str(), False);
  if (Atom predefined = PredefinedAtom(name)) event.xproperty.atom = predefined;
  event.xproperty.time = GetTickCount();
  event.xproperty.state = state;
  QueueEvent(event);
}

// The properties a window manager reads, passed to the Win32 window as
// window properties holding global memory, which the X screen gives to its
// window manager: three texts and WM_HINTS.
constexpr std::string_view kMirrored[] = {"WM_CLASS", "WM_ICON_NAME", "_NET_WM_ICON_NAME", "WM_HINTS"};
static_assert(std::size(kMirrored) == 4);

bool Mirrored(std::string_view name) { return std::find(std::begin(kMirrored), std::end(kMirrored), name) != std::end(kMirrored); }

std::wstring WideName(std::string_view name) { return std::wstring(name.begin(), name.end()); }

void Unmirror(HWND hwnd, std::string_view name) {
  if (HANDLE old = RemovePropW(hwnd, WideName(name).c_str())) GlobalFree(old);
}

void Mirror(HWND hwnd, std::string_view name, const WindowProperty& property) {
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, property.data.size());
  void* bytes = memory ? GlobalLock(memory) : nullptr;
  if (!bytes) {
    if (memory) GlobalFree(memory);
    return;
  }
  std::copy(property.data.begin(), property.data.end(), static_cast<unsigned char*>(bytes));
  GlobalUnlock(memory);
  std::wstring key = WideName(name);
  HANDLE old = GetPropW(hwnd, key.c_str());
  if (!SetPropW(hwnd, key.c_str(), memory)) {
    GlobalFree(memory);
    return;
  }
  if (old) GlobalFree(old);
}

// A transient window is owned by the window it serves, as a Win32 dialog is.
void SetOwnerFrom(HWND hwnd, const WindowProperty* property) {
  HWND owner = nullptr;
  if (property && property->format == 32 && property->ItemCount() >= 1) {
    Window xid;
    std::memcpy(&xid, property->data.data(), sizeof(xid));
    if (DrawableRecord* record = LiveWindow(xid)) owner = record->window;
  }
  SetWindowLongPtrW(hwnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
}

void ApplyProperty(DrawableRecord& record, std::string_view name, const WindowProperty& property) {
  if (!record.window) return;
  if (Mirrored(name)) {
    if (property.format == (name == "WM_HINTS" ? 32 : 8)) Mirror(record.window, name, property);
    return;
  }
  if (name == "WM_TRANSIENT_FOR") {
    SetOwnerFrom(record.window, &property);
    return;
  }
  if (name == "WM_NORMAL_HINTS") {
    // The frame asks for its limits again (WM_GETMINMAXINFO).
    SetWindowPosOnOwner(record.window, nullptr, 0, 0, 0, 0,
                        SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  } else if ((name == "WM_NAME" || name == "_NET_WM_NAME") && property.format == 8) {
    SetWindowTextOnOwner(record.window, TitleText(property));
  }
}

bool ValidFormat(int format) { return format == 8 || format == 16 || format == 32; }

}  // namespace

void ReleaseMirroredProperties(HWND hwnd) {
  for (std::string_view name : kMirrored) Unmirror(hwnd, name);
}

const WindowProperty* FindProperty(const DrawableRecord& record, std::string_view name) {
  auto found = record.window_state.properties.find(std::string(name));
  return found == record.window_state.properties.end() ? nullptr : &found->second;
}

void StoreProperty(Window window, std::string_view name, Atom type, int format, const void* data, size_t items) {
  DrawableRecord* record = AnyLiveWindow(window);
  if (!record || !ValidFormat(format) || name.empty()) return;
  WindowProperty& property = record->window_state.properties[std::string(name)];
  property.type = type;
  property.format = format;
  const auto* bytes = static_cast<const unsigned char*>(data);
  property.data.assign(bytes, bytes + (data ? items * size_t(format / 8) : 0));
  ApplyProperty(*record, name, property);
  QueuePropertyNotify(window, *record, name, PropertyNewValue);
}

std::optional<std::array<uint32_t, 18>> NormalHints(const DrawableRecord& record) {
  const WindowProperty* property = FindProperty(record, "WM_NORMAL_HINTS");
  if (!property || property->format != 32) return std::nullopt;
  std::array<uint32_t, 18> words{};
  if (!property->data.empty())
    std::memcpy(words.data(), property->data.data(), std::min(property->data.size(), sizeof(words)));
  return words;
}

std::optional<int> InitialState(const DrawableRecord& record) {
  constexpr uint32_t kStateHint = 1u << 1;
  const WindowProperty* property = FindProperty(record, "WM_HINTS");
  if (!property || property->format != 32 || property->ItemCount() < 3) return std::nullopt;
  uint32_t words[3];
  std::memcpy(words, property->data.data(), sizeof(words));
  if (!(words[0] & kStateHint)) return std::nullopt;
  return int(words[2]);
}

}  // namespace xdisplay

using namespace xdisplay;

// Prepending or appending needs the type and format the property has;
// otherwise, as for a bad window, atom or format, nothing changes.
extern "C" int XChangeProperty(Display*, Window window, Atom property, Atom type, int format, int mode,
                               const unsigned char* data, int nelements) {
  DisplayLockGuard lock;
  DrawableRecord* record = AnyLiveWindow(window);
  std::string name = AtomName(property);
  if (!record || name.empty() || AtomName(type).empty() || !ValidFormat(format) || nelements < 0) return 1;
  if (nelements > 0 && !data) return 1;
  size_t bytes = size_t(nelements) * size_t(format / 8);
  std::vector<unsigned char> value(data, data + bytes);
  if (mode == PropModePrepend || mode == PropModeAppend) {
    if (const WindowProperty* old = FindProperty(*record, name)) {
      if (AtomName(old->type) != AtomName(type) || old->format != format) return 1;
      if (mode == PropModePrepend)
        value.insert(value.end(), old->data.begin(), old->data.end());
      else
        value.insert(value.begin(), old->data.begin(), old->data.end());
    }
  } else if (mode != PropModeReplace) {
    return 1;
  }
  StoreProperty(window, name, type, format, value.data(), value.size() / size_t(format / 8));
  return 1;
}

// The value comes in 32-bit units from long_offset, at most long_length of
// them, with a NUL after it; 32-bit items come as the interface's longs.
extern "C" int XGetWindowProperty(Display*, Window window, Atom property, int32_t long_offset, int32_t long_length,
                                  Bool delete_property, Atom req_type, Atom* actual_type_return,
                                  int* actual_format_return, uint32_t* nitems_return, uint32_t* bytes_after_return,
                                  unsigned char** prop_return) {
  DisplayLockGuard lock;
  if (!actual_type_return || !actual_format_return || !nitems_return || !bytes_after_return || !prop_return)
    return BadValue;
  *actual_type_return = None;
  *actual_format_return = 0;
  *nitems_return = 0;
  *bytes_after_return = 0;
  *prop_return = nullptr;
  DrawableRecord* record = AnyLiveWindow(window);
  if (!record) return BadWindow;
  std::string name = AtomName(property);
  if (name.empty()) return BadAtom;
  const WindowProperty* found = FindProperty(*record, name);
  if (!found) return Success;
  *actual_type_return = found->type;
  *actual_format_return = found->format;
  size_t size = found->data.size();
  if (req_type != AnyPropertyType && AtomName(req_type) != AtomName(found->type)) {
    *bytes_after_return = uint32_t(size);
    return Success;
  }
  if (long_offset < 0) return BadValue;
  size_t start = size_t(long_offset) * 4;
  if (start > size) return BadValue;
  size_t length = std::min(size - start, size_t(std::max(long_length, 0)) * 4);
  auto* copy = static_cast<unsigned char*>(std::malloc(length + 1));
  if (!copy) return BadAlloc;
  // An empty value's vector may hold no memory at all: nothing is copied
  // from it.
  if (length) std::memcpy(copy, found->data.data() + start, length);
  copy[length] = 0;
  *prop_return = copy;
  *nitems_return = uint32_t(length / size_t(found->format / 8));
  *bytes_after_return = uint32_t(size - start - length);
  if (delete_property && *bytes_after_return == 0) XDeleteProperty(CurrentDisplay(), window, property);
  return Success;
}

extern "C" int XDeleteProperty(Display*, Window window, Atom property) {
  DisplayLockGuard lock;
  DrawableRecord* record = AnyLiveWindow(window);
  if (!record) return 1;
  std::string name = AtomName(property);
  if (!record->window_state.properties.erase(name)) return 1;
  if (record->window && Mirrored(name)) Unmirror(record->window, name);
  if (record->window && name == "WM_TRANSIENT_FOR") SetOwnerFrom(record->window, nullptr);
  QueuePropertyNotify(window, *record, name, PropertyDelete);
  return 1;
}
