/* The PNG writer's code for the browser build; the desktop links the distribution's libstb. */
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
