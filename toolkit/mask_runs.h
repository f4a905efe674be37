// The two forms of ExtractMaskRuns, open to tests that compare them.
#pragma once

#include <cstdint>
#include <vector>

#include "tavrin/panel_aa.h"

// Byte by byte. Appends the runs of one row.
void AppendMaskRunsScalar(const uint8_t* row, int32_t rowIndex, int32_t width, std::vector<MaskRun>& runs);

// 32 bytes at a time; only to be called when CpuSupportsAvx2() is true.
void AppendMaskRunsAvx2(const uint8_t* row, int32_t rowIndex, int32_t width, std::vector<MaskRun>& runs);

// The vector switch of the run extraction, a memo of its own with the rule
// of SimdEnabled.
bool MaskRunsUseVectors();

// ExtractMaskRuns with the form chosen by the caller.
void ExtractMaskRunsUsing(bool vector, const uint8_t* coverage, int32_t width, int32_t height,
                          std::vector<MaskRun>& runs);
