// Font records: what CreateFontW was asked for. The text services attach
// the face they resolved to.
#pragma once

#include <memory>
#include <string>

#include "platform/gdi/objects.h"

namespace gdi {

struct ResolvedFace;

struct FontObject : GdiObjectBody {
  static constexpr GdiKind kKind = GdiKind::Font;
  int height = 0;  // negative: em height in pixels; positive: cell height
  int width = 0;
  int weight = 400;
  bool italic = false;
  DWORD quality = 0;
  DWORD pitch_and_family = 0;
  std::u16string face_name;
  std::shared_ptr<ResolvedFace> face;
};

}  // namespace gdi
