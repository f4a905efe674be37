#include <cstring>
#include <string>

#include "x_window_fixture.h"
#include "X11/Xatom.h"

namespace {

using xtest::DrainEvents;
using xtest::TypesOf;
using xtest::XWindowTest;

class PropertiesTest : public XWindowTest {
 protected:
  void SetUp() override {
    XWindowTest::SetUp();
    window_ = XCreateSimpleWindow(display_, 1, 20, 20, 300, 200, 0, 0, 0xFFFFFF);
  }
  std::wstring Title() {
    WCHAR title[64] = {};
    GetWindowTextW(Handle(window_), title, 64);
    return title;
  }
  void Change(Atom property, Atom type, int format, int mode, const void* data, int items) {
    XChangeProperty(display_, window_, property, type, format, mode, static_cast<const unsigned char*>(data), items);
  }
  struct Read {
    int status = -1;
    Atom type = 0;
    int format = -1;
    uint32_t items = 0, after = 0;
    std::vector<unsigned char> bytes;
    bool terminated = false;
  };
  Read Get(Atom property, int32_t offset, int32_t length, Atom req_type, Bool remove = False) {
    Read read;
    unsigned char* value = nullptr;
    read.status = XGetWindowProperty(display_, window_, property, offset, length, remove, req_type, &read.type,
                                     &read.format, &read.items, &read.after, &value);
    if (value) {
      size_t size = read.items * size_t(read.format / 8);
      read.bytes.assign(value, value + size);
      read.terminated = value[size] == 0;
      XFree(value);
    }
    return read;
  }
  Window window_ = 0;
};

TEST_F(PropertiesTest, PredefinedAndInternedAtomsNameOneTitle) {
  Change(XA_WM_NAME, XA_STRING, 8, PropModeReplace, "first", 5);
  EXPECT_EQ(Title(), L"first");
  Atom wm_name = XInternAtom(display_, "WM_NAME", False);
  EXPECT_GE(wm_name, 100u);  // interning keeps its own numbering
  Change(wm_name, XInternAtom(display_, "STRING", False), 8, PropModeReplace, "second", 6);
  EXPECT_EQ(Title(), L"second");
  char* name = nullptr;
  ASSERT_TRUE(XFetchName(display_, window_, &name));
  EXPECT_STREQ(name, "second");
  XFree(name);
  Read read = Get(XA_WM_NAME, 0, 100, XA_STRING);  // the type given by its other number
  EXPECT_EQ(read.items, 6u);

  Atom net_name = XInternAtom(display_, "_NET_WM_NAME", False);
  const char utf8[] = "caf\xC3\xA9";
  Change(net_name, XInternAtom(display_, "UTF8_STRING", False), 8, PropModeReplace, utf8, 5);
  EXPECT_EQ(Title(), L"caf\u00E9");
  // Latin-1 in STRING, which is not UTF-8, still titles the window.
  Change(XA_WM_NAME, XA_STRING, 8, PropModeReplace, "caf\xE9", 4);
  EXPECT_EQ(Title(), L"caf\u00E9");

  XStoreName(display_, window_, "stored");
  ASSERT_TRUE(XFetchName(display_, window_, &name));
  EXPECT_STREQ(name, "stored");
  XFree(name);
}

TEST_F(PropertiesTest, GetWindowPropertyReadsPartsAppendsAndDeletes) {
  Atom property = XInternAtom(display_, "MY_WORDS", False);
  const uint32_t words[] = {1, 2, 3};
  Change(property, XA_CARDINAL, 32, PropModeReplace, words, 3);
  const uint32_t more[] = {4};
  Change(property, XA_CARDINAL, 32, PropModeAppend, more, 1);
  const uint32_t first[] = {0};
  Change(property, XA_CARDINAL, 32, PropModePrepend, first, 1);
  Change(property, XA_INTEGER, 32, PropModeAppend, more, 1);  // another type: refused
  Change(property, XA_CARDINAL, 16, PropModeAppend, more, 1);  // another format: refused

  Read read = Get(property, 1, 2, AnyPropertyType);
  EXPECT_EQ(read.status, Success);
  EXPECT_EQ(read.type, XA_CARDINAL);
  EXPECT_EQ(read.format, 32);
  ASSERT_EQ(read.items, 2u);
  EXPECT_EQ(read.after, 8u);  // two words left
  EXPECT_TRUE(read.terminated);
  uint32_t got[2];
  std::memcpy(got, read.bytes.data(), sizeof(got));
  EXPECT_EQ(got[0], 1u);
  EXPECT_EQ(got[1], 2u);

  read = Get(property, 0, 10, XA_STRING);  // wrong type: the type and the size, no value
  EXPECT_EQ(read.type, XA_CARDINAL);
  EXPECT_EQ(read.items, 0u);
  EXPECT_EQ(read.after, 20u);
  EXPECT_TRUE(read.bytes.empty());
  EXPECT_EQ(Get(property, 6, 1, AnyPropertyType).status, BadValue);  // offset past the end

  read = Get(property, 3, 1, AnyPropertyType, True);  // not all read: kept
  EXPECT_EQ(Get(property, 0, 0, AnyPropertyType).after, 20u);
  read = Get(property, 0, 100, AnyPropertyType, True);  // all read: deleted
  EXPECT_EQ(read.items, 5u);
  read = Get(property, 0, 100, AnyPropertyType);
  EXPECT_EQ(read.status, Success);
  EXPECT_EQ(read.type, Atom(None));
  EXPECT_EQ(read.format, 0);

  const short shorts[] = {7, 8, 9};
  Change(property, XA_INTEGER, 16, PropModeReplace, shorts, 3);
  read = Get(property, 0, 1, AnyPropertyType);  // one 32-bit unit: two shorts
  EXPECT_EQ(read.items, 2u);
  EXPECT_EQ(read.after, 2u);
  XDeleteProperty(display_, window_, property);
  EXPECT_EQ(Get(property, 0, 1, AnyPropertyType).type, Atom(None));

  EXPECT_EQ(Get(12345, 0, 1, AnyPropertyType).status, BadAtom);
  window_ = 77;
  EXPECT_EQ(Get(XA_WM_NAME, 0, 1, AnyPropertyType).status, BadWindow);
}

// A property may hold no items at all; it is kept, read back as an empty
// terminated value, and read by the hint calls as no hint.
TEST_F(PropertiesTest, EmptyValuesAreKeptAndReadAsNoHint) {
  Atom property = XInternAtom(display_, "MY_EMPTY", False);
  Change(property, XA_STRING, 8, PropModeReplace, nullptr, 0);
  Read read = Get(property, 0, 10, AnyPropertyType);
  EXPECT_EQ(read.status, Success);
  EXPECT_EQ(read.type, XA_STRING);
  EXPECT_EQ(read.format, 8);
  EXPECT_EQ(read.items, 0u);
  EXPECT_EQ(read.after, 0u);
  EXPECT_TRUE(read.terminated);

  Change(XA_WM_NORMAL_HINTS, XA_WM_SIZE_HINTS, 32, PropModeReplace, nullptr, 0);
  XSizeHints hints{};
  int32_t supplied = 0;
  EXPECT_EQ(XGetWMNormalHints(display_, window_, &hints, &supplied), 0);
  Change(XA_WM_TRANSIENT_FOR, XA_WINDOW, 32, PropModeReplace, nullptr, 0);
  Window owner = 1;
  EXPECT_EQ(XGetTransientForHint(display_, window_, &owner), 0);
  EXPECT_EQ(owner, Window(None));
}

TEST_F(PropertiesTest, PropertyChangesAreReportedWithPropertyChangeMask) {
  XSelectInput(display_, window_, PropertyChangeMask);
  Change(XA_WM_NAME, XA_STRING, 8, PropModeReplace, "x", 1);
  XDeleteProperty(display_, window_, XA_WM_NAME);
  XDeleteProperty(display_, window_, XA_WM_NAME);  // gone already: nothing
  std::vector<XEvent> events = DrainEvents(display_);
  ASSERT_EQ(TypesOf(events), (std::vector<int>{PropertyNotify, PropertyNotify}));
  EXPECT_EQ(events[0].xproperty.atom, XA_WM_NAME);
  EXPECT_EQ(events[0].xproperty.state, PropertyNewValue);
  EXPECT_EQ(events[1].xproperty.state, PropertyDelete);
}

// As the frame is dragged (or a window manager resizes it) the size stays
// within the hints' minimum and maximum.
TEST_F(PropertiesTest, SizeHintsBoundTheFrame) {
  XSizeHints* hints = XAllocSizeHints();
  hints->flags = PMinSize | PMaxSize | PResizeInc;
  hints->min_width = 200;
  hints->min_height = 100;
  hints->max_width = 400;
  hints->max_height = 300;
  hints->width_inc = 10;
  XSetWMNormalHints(display_, window_, hints);
  XFree(hints);
  XMapWindow(display_, window_);
  HWND hwnd = Handle(window_);
  RECT frame{0, 0, 300, 200};
  AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
  const struct {
    int width, height, client_width, client_height;
  } cases[] = {{50, 50, 200, 100}, {1000, 1000, 400, 300},
               {frame.right - frame.left, frame.bottom - frame.top, 300, 200}};
  for (const auto& c : cases) {
    SetWindowPos(hwnd, nullptr, 0, 0, c.width, c.height, SWP_NOMOVE | SWP_NOZORDER);
    RECT client{};
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client.right, c.client_width);
    EXPECT_EQ(client.bottom, c.client_height);
    unsigned width = 0, height = 0;
    XGetGeometry(display_, window_, nullptr, nullptr, nullptr, &width, &height, nullptr, nullptr);
    EXPECT_EQ(int(width), c.client_width);
  }

  XSizeHints read{};
  int32_t supplied = 0;
  ASSERT_TRUE(XGetWMNormalHints(display_, window_, &read, &supplied));
  EXPECT_EQ(read.flags, PMinSize | PMaxSize | PResizeInc);
  EXPECT_EQ(read.max_height, 300);
  EXPECT_EQ(read.width_inc, 10);
  EXPECT_EQ(supplied, USPosition | USSize | PAllHints | PBaseSize | PWinGravity);
  Window other = XCreateSimpleWindow(display_, 1, 0, 0, 150, 50, 0, 0, 0);
  EXPECT_FALSE(XGetWMNormalHints(display_, other, &read, &supplied));
}

TEST_F(PropertiesTest, IconicStateStartsMinimised) {
  XWMHints* hints = XAllocWMHints();
  hints->flags = StateHint | InputHint;
  hints->initial_state = IconicState;
  hints->input = True;
  XSetWMHints(display_, window_, hints);
  XFree(hints);
  XSelectInput(display_, window_, ExposureMask | StructureNotifyMask);
  XMapWindow(display_, window_);
  EXPECT_TRUE(IsIconic(Handle(window_)));
  EXPECT_EQ(TypesOf(DrainEvents(display_)), (std::vector<int>{MapNotify}));
  ShowWindow(Handle(window_), SW_RESTORE);
  EXPECT_EQ(TypesOf(DrainEvents(display_)), (std::vector<int>{Expose}));

  XWMHints* read = XGetWMHints(display_, window_);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->flags, StateHint | InputHint);
  EXPECT_EQ(read->initial_state, IconicState);
  XFree(read);
}

TEST_F(PropertiesTest, ClassTextAndStandardProperties) {
  char name[] = "viewer", resource_class[] = "Viewer";
  XClassHint* class_hint = XAllocClassHint();
  class_hint->res_name = name;
  class_hint->res_class = resource_class;
  char title[] = "A title", icon[] = "icon";
  char* titles[] = {title};
  char* icons[] = {icon};
  XTextProperty window_name{}, icon_name{};
  ASSERT_TRUE(XStringListToTextProperty(titles, 1, &window_name));
  ASSERT_TRUE(XStringListToTextProperty(icons, 1, &icon_name));
  EXPECT_EQ(window_name.nitems, 7u);
  EXPECT_EQ(window_name.encoding, XA_STRING);
  char program[] = "/usr/bin/viewer";
  char* argv[] = {program};
  XSetWMProperties(display_, window_, &window_name, &icon_name, argv, 1, nullptr, nullptr, class_hint);
  XFree(window_name.value);
  XFree(icon_name.value);
  XFree(class_hint);
  EXPECT_EQ(Title(), L"A title");

  XClassHint read{};
  ASSERT_TRUE(XGetClassHint(display_, window_, &read));
  EXPECT_STREQ(read.res_name, "viewer");
  EXPECT_STREQ(read.res_class, "Viewer");
  XFree(read.res_name);
  XFree(read.res_class);
  // A class property in the wrong format is no class: nothing is handed out.
  const long words[] = {1, 2};
  XChangeProperty(display_, window_, XA_WM_CLASS, XA_STRING, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(words), 2);
  XClassHint wrong{};
  EXPECT_FALSE(XGetClassHint(display_, window_, &wrong));
  EXPECT_EQ(wrong.res_name, nullptr);
  EXPECT_EQ(wrong.res_class, nullptr);
  char* icon_read = nullptr;
  ASSERT_TRUE(XGetIconName(display_, window_, &icon_read));
  EXPECT_STREQ(icon_read, "icon");
  XFree(icon_read);

  char a[] = "one", b[] = "", c[] = "three";
  char* list[] = {a, b, c};
  XTextProperty text{};
  ASSERT_TRUE(XStringListToTextProperty(list, 3, &text));
  EXPECT_EQ(text.nitems, 10u);
  char** back = nullptr;
  int count = 0;
  ASSERT_TRUE(XTextPropertyToStringList(&text, &back, &count));
  ASSERT_EQ(count, 3);
  EXPECT_STREQ(back[0], "one");
  EXPECT_STREQ(back[1], "");
  EXPECT_STREQ(back[2], "three");
  XFreeStringList(back);
  XFree(text.value);

  XSizeHints size{};
  size.flags = PMinSize;
  size.min_width = 250;
  size.min_height = 150;
  XSetStandardProperties(display_, window_, "Standard", "std", None, argv, 1, &size);
  EXPECT_EQ(Title(), L"Standard");
  XSizeHints read_size{};
  ASSERT_TRUE(XGetNormalHints(display_, window_, &read_size));
  EXPECT_EQ(read_size.min_width, 250);

  Window owner = XCreateSimpleWindow(display_, 1, 0, 0, 150, 50, 0, 0, 0);
  XSetTransientForHint(display_, window_, owner);
  Window transient_for = 0;
  ASSERT_TRUE(XGetTransientForHint(display_, window_, &transient_for));
  EXPECT_EQ(transient_for, owner);
}

}  // namespace
