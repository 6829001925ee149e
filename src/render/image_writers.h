#pragma once
// Writers for the picture files the content pipeline and screenshots produce. Each writes what the
// matching reader accepts and answers false for a bitmap it cannot write or a failed write.

#include "render/types.h"

#include <cstdint>
#include <vector>

class VXFile;

// Windows bitmap, bottom-up, 40-byte header: 8 bits with its 256-entry palette, 15 or 16 bits written as
// 16-bit 5-5-5 (a 5-6-5 bitmap is repacked), 24 bits as stored.
bool VXWriteBitmapFile(VXFile& file, const VXBitmap& bitmap);

// "IMST" image list of version 2 (every picture carries its depth and name): 8-bit pictures with all 256
// entries of their own palette, 15 and 16 bits as stored. sharedPalette, when given, is written as the
// 256-entry list-wide palette; otherwise the list has none.
bool VXWriteImageList(VXFile& file, const std::vector<VXBitmap>& bitmaps,
                      const VXBitmapPaletteEntry* sharedPalette = nullptr);

// RIFF palette of count entries (blue, green, red, flags in memory; red, green, blue, flags on disk).
bool VXWritePalette(VXFile& file, const VXBitmapPaletteEntry* entries, uint32_t count);
