// stb's decoder and PNG writer, compiled here for the browser; the desktop links Debian's
// libstb.so, which already holds them.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image.h>
#include <stb_image_write.h>
#pragma clang diagnostic pop
