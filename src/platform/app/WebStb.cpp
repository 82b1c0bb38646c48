// The stb implementations for the web build: Debian's prebuilt libstb is native code only, so the
// browser build compiles them here from the same headers.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>
#include <stb_truetype.h>
// stb_vorbis is header and implementation in one; without STB_VORBIS_HEADER_ONLY it is the latter.
#include <stb_vorbis.h>
