// The web page's PNG writer: the few calls of the PNG library that the screenshots use, for a
// page that has no PNG library. Writes 8-bit RGB or RGBA images, compressed by runs of pixels and
// rows (png_write.cpp).
#pragma once
#include <csetjmp>
#include <cstdio>

using png_byte = unsigned char;
struct png_struct_def;
struct png_info_def;
using png_structp = png_struct_def*;
using png_infop = png_info_def*;

#define PNG_LIBPNG_VER_STRING "kw-web"
#define PNG_COLOR_TYPE_RGB 2
#define PNG_COLOR_TYPE_RGB_ALPHA 6
#define PNG_INTERLACE_NONE 0
#define PNG_COMPRESSION_TYPE_DEFAULT 0
#define PNG_FILTER_TYPE_DEFAULT 0

png_structp png_create_write_struct(const char* version, void*, void*, void*);
png_infop png_create_info_struct(png_structp png);
void png_destroy_write_struct(png_structp* png, png_infop* info);
std::jmp_buf& png_jmpbuf_of(png_structp png);
#define png_jmpbuf(png) png_jmpbuf_of(png)
void png_init_io(png_structp png, std::FILE* f);
void png_set_IHDR(png_structp png, png_infop info, unsigned w, unsigned h, int depth, int color,
                  int interlace, int compression, int filter);
void png_write_info(png_structp png, png_infop info);
void png_write_row(png_structp png, const png_byte* row);
void png_write_end(png_structp png, png_infop info);
