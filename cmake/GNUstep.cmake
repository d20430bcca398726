# GNUstep Foundation, found through gnustep-config. Its headers go on the system include path so that
# their warnings do not mix with ours.
find_program(GNUSTEP_CONFIG gnustep-config REQUIRED)
execute_process(COMMAND ${GNUSTEP_CONFIG} --variable=GNUSTEP_SYSTEM_HEADERS
    OUTPUT_VARIABLE GNUSTEP_SYSTEM_HEADERS OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${GNUSTEP_CONFIG} --variable=GNUSTEP_SYSTEM_LIBRARIES
    OUTPUT_VARIABLE GNUSTEP_SYSTEM_LIBRARIES OUTPUT_STRIP_TRAILING_WHITESPACE)

add_library(gnustep_base INTERFACE)
target_include_directories(gnustep_base SYSTEM INTERFACE ${GNUSTEP_SYSTEM_HEADERS})
target_compile_definitions(gnustep_base INTERFACE
    GNUSTEP GNUSTEP_BASE_LIBRARY=1 GNU_RUNTIME=1 _NATIVE_OBJC_EXCEPTIONS)
target_compile_options(gnustep_base INTERFACE
    $<$<COMPILE_LANGUAGE:OBJCXX>:-fobjc-exceptions -fconstant-string-class=NSConstantString -fno-strict-aliasing>)
target_link_directories(gnustep_base INTERFACE ${GNUSTEP_SYSTEM_LIBRARIES})
target_link_libraries(gnustep_base INTERFACE gnustep-base objc)
