// The desktop build links Debian's stb library; the browser build compiles the two parts the
// renderer uses from the same package's headers.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
