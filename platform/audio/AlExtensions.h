#pragma once
// OpenAL Soft's extension header where it is installed. Emscripten's OpenAL (on Web Audio) ships none: it
// has float buffers but no loopback device, so there only the extension names the device code uses are
// declared, and the loopback mode reports itself unavailable when asked for.

#include <AL/al.h>
#include <AL/alc.h>

#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#else
#define AL_FORMAT_MONO_FLOAT32 0x10010
#define ALC_FORMAT_CHANNELS_SOFT 0x1990
#define ALC_FORMAT_TYPE_SOFT 0x1991
#define ALC_FLOAT_SOFT 0x1406
#define ALC_STEREO_SOFT 0x1501
#define ALC_HRTF_SOFT 0x1992
typedef ALCdevice*(*LPALCLOOPBACKOPENDEVICESOFT)(const ALCchar*);
typedef ALCboolean(*LPALCISRENDERFORMATSUPPORTEDSOFT)(ALCdevice*, ALCsizei, ALCenum, ALCenum);
typedef void(*LPALCRENDERSAMPLESSOFT)(ALCdevice*, ALCvoid*, ALCsizei);
#endif
