// Leak reports the sanitizer builds (the tests, the fuzz targets, kalvet-host) do not want: the Objective-C
// runtime and GNUstep keep their class tables and singletons until the process ends, by design, and so does
// fontconfig its configuration and the patterns of the fonts it has matched (the Core Text stand-in finds
// label fonts through it). Read by LeakSanitizer in the sanitizer build; a plain function nobody calls in any
// other build.
extern "C" const char* __lsan_default_suppressions();

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libobjc.so\n"
           "leak:libgnustep-base.so\n"
           "leak:libfontconfig.so\n";
}

// Suppressed leaks are not listed at exit either: a program whose output is checked (kalvet-host
// --quiet prints nothing) prints the same under the sanitizers.
extern "C" const char* __lsan_default_options();

extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
