// Defaults of the sanitized builds (game and tests), read by the sanitizer runtime before main.
// Leak checking walks the dynamic TLS of every thread; with the GL driver's threads GCC 12's runtime
// finds a garbage TLS range there and crashes at exit, so that walk is off.
extern "C" const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}
