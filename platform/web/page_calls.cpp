// The page's calls, defined once for the whole backend (page_calls.h).
#define FROSTO_DEFINE_PAGE_CALLS
#include "platform/web/page_calls.h"
