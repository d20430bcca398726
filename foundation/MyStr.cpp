// The part of MyStr's toolkit that both builds share.
#include "foundation/MyStr.h"

#include <string.h>

void addEllipsisToString(char* text) {
    strcat(text, "\xE2\x80\xA6");
}
