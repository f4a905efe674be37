#include "platform/user/key_table.h"

#include "platform/user/user32.h"

namespace user {
namespace {

constexpr KeyRow kKeys[] = {
    {VK_BACK, 0x0E, false, 14},      {VK_TAB, 0x0F, false, 15},        {VK_RETURN, 0x1C, false, 28},
    {VK_RETURN, 0x1C, true, 96},     {VK_LSHIFT, 0x2A, false, 42},     {VK_RSHIFT, 0x36, false, 54},
    {VK_LCONTROL, 0x1D, false, 29},  {VK_RCONTROL, 0x1D, true, 97},    {VK_LMENU, 0x38, false, 56},
    {VK_RMENU, 0x38, true, 100},     {VK_CAPITAL, 0x3A, false, 58},    {VK_ESCAPE, 0x01, false, 1},
    {VK_SPACE, 0x39, false, 57},     {VK_PRIOR, 0x49, true, 104},      {VK_NEXT, 0x51, true, 109},
    {VK_END, 0x4F, true, 107},       {VK_HOME, 0x47, true, 102},       {VK_LEFT, 0x4B, true, 105},
    {VK_UP, 0x48, true, 103},        {VK_RIGHT, 0x4D, true, 106},      {VK_DOWN, 0x50, true, 108},
    {VK_INSERT, 0x52, true, 110},    {VK_DELETE, 0x53, true, 111},     {'1', 0x02, false, 2},
    {'2', 0x03, false, 3},           {'3', 0x04, false, 4},            {'4', 0x05, false, 5},
    {'5', 0x06, false, 6},           {'6', 0x07, false, 7},            {'7', 0x08, false, 8},
    {'8', 0x09, false, 9},           {'9', 0x0A, false, 10},           {'0', 0x0B, false, 11},
    {'Q', 0x10, false, 16},          {'W', 0x11, false, 17},           {'E', 0x12, false, 18},
    {'R', 0x13, false, 19},          {'T', 0x14, false, 20},           {'Y', 0x15, false, 21},
    {'U', 0x16, false, 22},          {'I', 0x17, false, 23},           {'O', 0x18, false, 24},
    {'P', 0x19, false, 25},          {'A', 0x1E, false, 30},           {'S', 0x1F, false, 31},
    {'D', 0x20, false, 32},          {'F', 0x21, false, 33},           {'G', 0x22, false, 34},
    {'H', 0x23, false, 35},          {'J', 0x24, false, 36},           {'K', 0x25, false, 37},
    {'L', 0x26, false, 38},          {'Z', 0x2C, false, 44},           {'X', 0x2D, false, 45},
    {'C', 0x2E, false, 46},          {'V', 0x2F, false, 47},           {'B', 0x30, false, 48},
    {'N', 0x31, false, 49},          {'M', 0x32, false, 50},           {VK_NUMPAD7, 0x47, false, 71},
    {VK_NUMPAD8, 0x48, false, 72},   {VK_NUMPAD9, 0x49, false, 73},    {VK_NUMPAD4, 0x4B, false, 75},
    {VK_NUMPAD5, 0x4C, false, 76},   {VK_NUMPAD6, 0x4D, false, 77},    {VK_NUMPAD1, 0x4F, false, 79},
    {VK_NUMPAD2, 0x50, false, 80},   {VK_NUMPAD3, 0x51, false, 81},    {VK_NUMPAD0, 0x52, false, 82},
    {VK_MULTIPLY, 0x37, false, 55},  {VK_ADD, 0x4E, false, 78},        {VK_SUBTRACT, 0x4A, false, 74},
    {VK_DECIMAL, 0x53, false, 83},   {VK_DIVIDE, 0x35, true, 98},      {VK_F1, 0x3B, false, 59},
    {VK_F2, 0x3C, false, 60},        {VK_F3, 0x3D, false, 61},         {VK_F4, 0x3E, false, 62},
    {VK_F5, 0x3F, false, 63},        {VK_F6, 0x40, false, 64},         {VK_F7, 0x41, false, 65},
    {VK_F8, 0x42, false, 66},        {VK_F9, 0x43, false, 67},         {VK_F10, 0x44, false, 68},
    {VK_F11, 0x57, false, 87},       {VK_F12, 0x58, false, 88},        {VK_F13, 0x64, false, 183},
    {VK_F14, 0x65, false, 184},      {VK_F15, 0x66, false, 185},       {VK_F16, 0x67, false, 186},
    {VK_F17, 0x68, false, 187},      {VK_F18, 0x69, false, 188},       {VK_F19, 0x6A, false, 189},
    {VK_F20, 0x6B, false, 190},      {VK_F21, 0x6C, false, 191},       {VK_F22, 0x6D, false, 192},
    {VK_F23, 0x6E, false, 193},      {VK_F24, 0x76, false, 194},       {VK_OEM_1, 0x27, false, 39},
    {VK_OEM_PLUS, 0x0D, false, 13},  {VK_OEM_COMMA, 0x33, false, 51},  {VK_OEM_MINUS, 0x0C, false, 12},
    {VK_OEM_PERIOD, 0x34, false, 52}, {VK_OEM_2, 0x35, false, 53},     {VK_OEM_3, 0x29, false, 41},
    {VK_OEM_4, 0x1A, false, 26},     {VK_OEM_5, 0x2B, false, 43},      {VK_OEM_6, 0x1B, false, 27},
    {VK_OEM_7, 0x28, false, 40},     {VK_LWIN, 0x5B, true, 125},       {VK_RWIN, 0x5C, true, 126},
    {VK_APPS, 0x5D, true, 127},      {VK_PAUSE, 0x45, false, 119},     {VK_NUMLOCK, 0x45, true, 69},
    {VK_SCROLL, 0x46, false, 70},    {VK_SNAPSHOT, 0x37, true, 99},
};
static_assert(std::size(kKeys) == 116);

// The keypad with Num Lock off, by evdev code: the navigation keys.
struct KeypadNavigation {
  uint16_t evdev;
  BYTE vk;
};
constexpr KeypadNavigation kKeypadNavigation[] = {
    {82, VK_INSERT}, {79, VK_END},   {80, VK_DOWN}, {81, VK_NEXT}, {75, VK_LEFT},  {76, VK_CLEAR},
    {77, VK_RIGHT},  {71, VK_HOME},  {72, VK_UP},   {73, VK_PRIOR}, {83, VK_DELETE},
};
static_assert(std::size(kKeypadNavigation) == 11);

}  // namespace

std::span<const KeyRow> KeyTable() { return kKeys; }

const KeyRow* KeyByEvdev(uint32_t evdev, bool num_lock, KeyRow* scratch) {
  for (const KeyRow& row : kKeys) {
    if (row.evdev != evdev) continue;
    if (num_lock) return &row;
    for (const KeypadNavigation& nav : kKeypadNavigation) {
      if (nav.evdev != evdev) continue;
      *scratch = KeyRow{nav.vk, row.scan, false, row.evdev};
      return scratch;
    }
    return &row;
  }
  return nullptr;
}

const KeyRow* KeyByScan(BYTE scan, bool extended) {
  for (const KeyRow& row : kKeys)
    if (row.scan == scan && row.extended == extended) return &row;
  return nullptr;
}

const KeyRow* KeyByVk(BYTE vk) {
  BYTE side = SideKey(vk, 0, false);
  for (const KeyRow& row : kKeys)
    if (row.vk == side) return &row;
  return nullptr;
}

BYTE SideKey(BYTE vk, BYTE scan, bool extended) {
  switch (vk) {
    case VK_SHIFT:
      return scan == 0x36 ? VK_RSHIFT : VK_LSHIFT;
    case VK_CONTROL:
      return extended ? VK_RCONTROL : VK_LCONTROL;
    case VK_MENU:
      return extended ? VK_RMENU : VK_LMENU;
    default:
      return vk;
  }
}

BYTE GenericKey(BYTE vk) {
  switch (vk) {
    case VK_LSHIFT:
    case VK_RSHIFT:
      return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL:
      return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU:
      return VK_MENU;
    default:
      return vk;
  }
}

}  // namespace user
