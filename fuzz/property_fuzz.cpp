// Runs a program of property calls read from the input on one window:
// XChangeProperty in every mode with formats, types and counts good and
// bad, XGetWindowProperty with offsets and lengths anywhere in their
// ranges, XDeleteProperty, and the hint calls that read the window-manager
// properties, whatever they were given. Every read is checked against a
// model of the value: its type and format, the items from the offset, the
// bytes after them, the NUL after the value, and deletion once all is read.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

#include "X11/Xatom.h"
#include "X11/Xlib.h"
#include "X11/Xutil.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/small_headless_screen.h"

namespace {

// 8 and 32 are listed twice so that valid formats come up more often; 0, 7 and 64 must be refused.
constexpr int kFormats[] = {8, 16, 32, 8, 32, 0, 7, 64};
constexpr int kModes[] = {PropModeReplace, PropModePrepend, PropModeAppend, 3, -1};
constexpr Atom kTypes[] = {XA_STRING, XA_CARDINAL, XA_WM_SIZE_HINTS, XA_WINDOW, XA_WM_HINTS};
// Offsets count four-byte units, so 0x40000000 stands for 2^32 bytes, which wraps to 0 in 32 bits.
constexpr int32_t kOffsets[] = {0, 1, 2, 3, -1, 100, INT32_MAX, INT32_MIN, 0x40000000};
constexpr int32_t kLengths[] = {0, 1, 2, 5, 100, -1, INT32_MAX, INT32_MIN};

void Fail() { __builtin_trap(); }

// What the property should hold, as packed bytes. The default state is a property that does not
// exist, which is not the same as one with an empty value.
struct Model {
  bool exists = false;
  Atom type = None;
  int format = 0;
  std::vector<unsigned char> bytes;
};

// Makes the change, then applies the same rule to the model. A bad format, count or mode must
// leave the property alone, so the model is left alone too.
void Change(FuzzInput& in, Display* display, Window window, Atom property, Model& model) {
  const int format = in.Pick(kFormats), mode = in.Pick(kModes);
  const Atom type = in.Pick(kTypes);
  const int count = int(in.Take<int8_t>()) % 24;
  const bool valid = (format == 8 || format == 16 || format == 32) && count >= 0;
  // Four bytes an item is enough for every valid format; the surplus is cut off below once the
  // format is known to be good.
  std::vector<unsigned char> value(size_t(std::max(count, 0)) * 4);
  for (unsigned char& byte : value) byte = in.Take<uint8_t>();
  XChangeProperty(display, window, property, type, format, mode, count > 0 ? value.data() : nullptr, count);
  if (!valid || (mode != PropModeReplace && mode != PropModePrepend && mode != PropModeAppend)) return;
  value.resize(size_t(count) * size_t(format / 8));
  // On a property that does not exist, prepend and append act as replace. On an existing one, a
  // different type or format refuses the change.
  if (mode != PropModeReplace && model.exists) {
    if (model.type != type || model.format != format) return;
    // The new bytes are in value already, so the old ones go behind them to prepend and before
    // them to append: old "ab" and new "c" give "cab" or "abc".
    if (mode == PropModePrepend)
      value.insert(value.end(), model.bytes.begin(), model.bytes.end());
    else
      value.insert(value.begin(), model.bytes.begin(), model.bytes.end());
  }
  model = Model{true, type, format, value};
}

// Reads part of the value and predicts the answer from the model, taking the cases in order: no
// property, wrong type, bad offset, then a normal read.
void Get(FuzzInput& in, Display* display, Window window, Atom property, Model& model) {
  const int32_t offset = in.Pick(kOffsets), length = in.Pick(kLengths);
  const bool remove = in.Take<uint8_t>() % 2;
  const Atom wanted = in.Take<uint8_t>() % 2 ? AnyPropertyType : in.Pick(kTypes);
  // The results start at values that the answer for an absent property does not have, so a result
  // left unwritten is noticed.
  Atom type = 1;
  int format = -1;
  uint32_t items = 1, after = 1;
  unsigned char* value = nullptr;
  const int status = XGetWindowProperty(display, window, property, offset, length, remove, wanted, &type, &format,
                                        &items, &after, &value);
  if (!model.exists) {
    if (status != Success || type != None || format != 0 || items != 0 || after != 0 || value) Fail();
    return;
  }
  const size_t size = model.bytes.size();
  // A wrong type reports the real type, format and full size but no data, and deletes nothing even
  // when asked to.
  if (wanted != AnyPropertyType && wanted != model.type) {
    if (status != Success || type != model.type || format != model.format || items != 0 || after != size || value)
      Fail();
    return;
  }
  // An offset exactly at the end is allowed and gives an empty value, not an error.
  if (offset < 0 || size_t(offset) * 4 > size) {
    if (status != BadValue || value) Fail();
    return;
  }
  const size_t start = size_t(offset) * 4;
  // A negative length counts as 0. With 10 bytes, offset 1 and length 1, the read starts at byte
  // 4, takes 4 and leaves 2 after it.
  const size_t taken = std::min(size - start, size_t(std::max(length, 0)) * 4);
  if (status != Success || !value || type != model.type || format != model.format) Fail();
  if (items != taken / size_t(model.format / 8) || after != size - start - taken) Fail();
  if ((taken && std::memcmp(value, model.bytes.data() + start, taken) != 0) || value[taken] != 0) Fail();
  XFree(value);
  // Deletion happens only when the read reaches the end of the value; otherwise the property stays
  // whole.
  if (remove && after == 0) model = Model{};
}

// The hint calls read whatever the properties hold; only their records'
// own invariants are checked.
void ReadHints(Display* display, Window window) {
  XSizeHints size_hints{};
  int32_t supplied = 0;
  XGetWMNormalHints(display, window, &size_hints, &supplied);
  if (XWMHints* hints = XGetWMHints(display, window)) XFree(hints);
  // Starts nonzero to show that a failed call resets it to None.
  Window owner = 1;
  if (!XGetTransientForHint(display, window, &owner) && owner != None) Fail();
  XTextProperty text{};
  if (XGetTextProperty(display, window, &text, XA_WM_NAME)) {
    // nitems counts items, so it is scaled by the bytes per item to find the NUL after the value.
    if (!text.value || text.value[text.nitems * size_t(text.format / 8)] != 0) Fail();
    XFree(text.value);
  }
  char* name = nullptr;
  if (XFetchName(display, window, &name)) XFree(name);
  XClassHint class_hint{};
  if (XGetClassHint(display, window, &class_hint)) {
    // The two strings are separate allocations, and each needs its own XFree.
    XFree(class_hint.res_name);
    XFree(class_hint.res_class);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  Display* display = XOpenDisplay(nullptr);
  const Window window = XCreateSimpleWindow(display, RootWindow(display, 0), 0, 0, 10, 10, 0, 0, 0);
  const Atom properties[] = {XInternAtom(display, "MARLISK_FUZZ", False), XA_WM_NORMAL_HINTS, XA_WM_HINTS,
                             XA_WM_TRANSIENT_FOR, XA_WM_NAME, XA_WM_CLASS};
  // Runs parallel to properties: models[i] describes properties[i], so every change to one must be
  // made to the other.
  Model models[std::size(properties)];
  for (int step = 0; step < 32 && !in.empty(); ++step) {
    const size_t which = in.Take<uint8_t>() % std::size(properties);
    // Half of the steps change a property, a quarter read one and a quarter delete one.
    switch (in.Take<uint8_t>() % 4) {
      case 0:
      case 1: Change(in, display, window, properties[which], models[which]); break;
      case 2: Get(in, display, window, properties[which], models[which]); break;
      default:
        XDeleteProperty(display, window, properties[which]);
        models[which] = Model{};
        break;
    }
    // Runs after every step, whichever property was touched. It has to leave the properties as
    // they are, because the models do not follow it.
    ReadHints(display, window);
  }
  XCloseDisplay(display);
  return 0;
}
