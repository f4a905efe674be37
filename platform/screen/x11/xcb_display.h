// A connection to an X server through xcb, with what the screen backend
// needs of it: top-level windows, pixel uploads, and the events that become
// window messages. libX11 is not used: its names are ours.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace screen::x11 {

struct XcbEvent {
  enum class Kind {
    None,
    KeyPress,
    KeyRelease,
    ButtonPress,
    ButtonRelease,
    Motion,
    Expose,
    Configure,
    CloseRequest,
    Minimized,
    Restored,
    FocusIn,
    FocusOut,
  };
  Kind kind = Kind::None;
  uint32_t window = 0;
  uint32_t time = 0;
  uint8_t detail = 0;  // keycode or button
  uint16_t state = 0;  // X modifier and button mask
  int32_t x = 0, y = 0;
  int32_t width = 0, height = 0;
  bool key_repeat = false;  // a press that continues an auto-repeat
};

struct XcbOptions {
  // Shared memory is used when the server offers it, unless switched off.
  bool shared_memory = true;
  // Plain puts are cut to fit this many bytes, or the server's largest
  // request when 0.
  size_t max_put_bytes = 0;
  // Smaller rectangles travel in the request itself, which is cheaper than
  // waiting for the server to be done with the shared segment.
  size_t shared_from_bytes = 64 * 1024;
};

// Memory that this process and the server share, so that the server reads
// pixels from it in place.
struct SharedImage {
  uint32_t* pixels = nullptr;
  uint32_t segment = 0;
};

// Unmaps shared memory from this process (the server may keep its own
// mapping until it detaches).
void UnmapShared(const SharedImage& image);

class XcbDisplay {
 public:
  // Null when the name is empty, no server answers, or its screen does not
  // take 32-bit 0x00RRGGBB pixels as they are.
  static std::unique_ptr<XcbDisplay> Connect(const char* name, const XcbOptions& options = {});
  ~XcbDisplay();
  XcbDisplay(const XcbDisplay&) = delete;
  XcbDisplay& operator=(const XcbDisplay&) = delete;

  int32_t ScreenWidth() const { return screen_width_; }
  int32_t ScreenHeight() const { return screen_height_; }
  int FileDescriptor() const;
  bool Broken() const;
  bool HasSharedMemory() const { return shm_ok_; }

  uint32_t CreateWindow(int32_t x, int32_t y, int32_t width, int32_t height, const std::string& title_utf8);
  void DestroyWindow(uint32_t window);
  void SetTitle(uint32_t window, const std::string& title_utf8);
  // An 8-bit property of the window in the given type (by name); null
  // bytes delete it.
  void SetTextProperty(uint32_t window, const char* name, const char* type, const std::string* bytes);
  // WM_HINTS from the program's words (flags, input, initial state, ...):
  // only the input and state hints, since the rest names the program's own
  // resources; null deletes it.
  void SetWMHints(uint32_t window, const std::string* words);
  // WM_TRANSIENT_FOR, or none when `owner` is 0.
  void SetTransientFor(uint32_t window, uint32_t owner);
  // WM_NORMAL_HINTS with the minimum and maximum size; 0 leaves one out.
  void SetSizeLimits(uint32_t window, int32_t min_width, int32_t min_height, int32_t max_width, int32_t max_height);
  void Map(uint32_t window);
  void Unmap(uint32_t window);
  void Move(uint32_t window, int32_t x, int32_t y);
  void Resize(uint32_t window, int32_t width, int32_t height);
  void Raise(uint32_t window);
  void Lower(uint32_t window);
  // Asks the window manager to iconify the window (ICCCM WM_CHANGE_STATE).
  void Iconify(uint32_t window);
  void Focus(uint32_t window);
  void Bell();

  // Sends the rectangle (x, y, width, height) of a 0x00RRGGBB surface with the
  // given row stride (in pixels) to the same place in the window.
  void PutPixels(uint32_t window, const uint32_t* pixels, ptrdiff_t stride, int32_t x, int32_t y, int32_t width,
                 int32_t height);
  void Flush();

  // `bytes` of zeroed memory shared with the server; false when the server
  // offers no shared memory or the memory cannot be made.
  bool AttachShared(size_t bytes, SharedImage& image);
  // The server lets go of the memory after the requests sent before.
  void DetachShared(const SharedImage& image);
  // Sends the rectangle (x, y, width, height) of a surface of
  // surface_width x surface_height pixels that lies in shared memory to the
  // same place in the window; the server reads it in place.
  void PutSharedImage(uint32_t window, const SharedImage& image, int32_t surface_width, int32_t surface_height,
                      int32_t x, int32_t y, int32_t width, int32_t height);
  // Returns once the server has read every shared put to the window that
  // overlaps the rectangle (x, y, width, height), after which that part of
  // its memory may be written again.
  void WaitForPuts(uint32_t window, int32_t x, int32_t y, int32_t width, int32_t height);
  // Puts at least this large go through shared memory when there is some.
  size_t SharedFromBytes() const { return shared_from_bytes_; }

  // The next event, translated, without blocking; Kind::None when there is none.
  XcbEvent Poll();
  // True when an event has been read from the connection already (by a call
  // that waited for a reply) and Poll would return it without the
  // connection becoming readable again.
  bool EventsBuffered();

  // Cursors: a glyph of the server's standard cursor font, or a two-colour
  // picture (white where `source` is set, black elsewhere, shown where
  // `mask` is set; rows of `width` bits, most significant first, padded to
  // bytes). 0 when the server refuses.
  uint32_t CreateFontCursor(uint16_t glyph);
  uint32_t CreateBitmapCursor(int32_t width, int32_t height, int32_t hot_x, int32_t hot_y,
                              const std::vector<uint8_t>& source, const std::vector<uint8_t>& mask);
  void FreeCursor(uint32_t cursor);
  void DefineCursor(uint32_t window, uint32_t cursor);

  // The X server's modifier and button mask as it stands now.
  uint16_t QueryModifiers();
  void GrabPointer(uint32_t window);
  // Moves the server's pointer to a point of the root window.
  void WarpPointer(int32_t x, int32_t y);
  void UngrabPointer();

 private:
  struct Impl;
  explicit XcbDisplay(std::unique_ptr<Impl> impl);
  void RootPosition(uint32_t window, int32_t x, int32_t y, int32_t& root_x, int32_t& root_y);
  void PutPlain(uint32_t window, const uint32_t* pixels, ptrdiff_t stride, int32_t x, int32_t y, int32_t width,
                int32_t height);
  bool PutShared(uint32_t window, const uint32_t* pixels, ptrdiff_t stride, int32_t x, int32_t y, int32_t width,
                 int32_t height);

  uint32_t BitmapPixmap(int32_t width, int32_t height, const std::vector<uint8_t>& bits);

  std::unique_ptr<Impl> impl_;
  int32_t screen_width_ = 0;
  int32_t screen_height_ = 0;
  bool shm_ok_ = false;
  size_t max_put_bytes_ = 0;
  size_t shared_from_bytes_ = 0;
};

}  // namespace screen::x11
