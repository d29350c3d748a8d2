/* The state-registration check library "DLLINSCE.DLL": one C function that
 * tells whether a state registration (inscrição estadual) is right for its
 * state. The program loads the library at run time, so this header is the
 * whole contract between them. */
#ifndef VZ_DLLINSCE_H
#define VZ_DLLINSCE_H

#include <stdint.h>

#if defined(__GNUC__)
#define VZ_DLLINSCE_EXPORT __attribute__((visibility("default")))
#else
#define VZ_DLLINSCE_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Answers of ConsisteInscricaoEstadual. */
enum {
    IE_VALID = 0,         /* right for the state, or "ISENTO" (exempt) */
    IE_REJECTED = 1,      /* digits and separators only, but not a registration of that state */
    IE_UNKNOWN_STATE = 2, /* the state is none of the 27 two-letter codes */
    IE_MALFORMED = 3      /* nothing given, or a character that is neither a digit nor a separator */
};

/* Both texts are 8-bit strings ending in a zero byte; blanks around them, the
 * separators ".", "-", "/" and blanks inside, and the letters' case do not
 * count. A São Paulo rural producer's registration starts with "P". */
VZ_DLLINSCE_EXPORT int32_t ConsisteInscricaoEstadual(const char* registration, const char* state);

typedef int32_t (*ConsisteInscricaoEstadualFunction)(const char* registration, const char* state);

#ifdef __cplusplus
}
#endif

#endif
