// The Tavrin toolkit: colours and fonts through caches, panels, and the
// anti-aliased rounded-shape path.
#pragma once

#include "tavrin/rgb.h"
#include "tavrin/colors.h"
#include "tavrin/fonts.h"
#include "tavrin/panels.h"
#include "tavrin/rounded_shape.h"
#include "tavrin/panel_aa.h"
