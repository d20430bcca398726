# add_kalvet_subsystem(TARGET [WINDOWS_LIBRARIES lib...]) makes the object library of one subsystem
# folder: its shared code (*.cpp) and this build's platform half (mac/*.cpp and mac/*.mm on the macOS
# build, win/*.cpp on the Windows build). The macOS half reaches the platform through the Apple
# stand-ins; the Windows half links the system libraries it names.
function(add_kalvet_subsystem target)
    cmake_parse_arguments(SUBSYSTEM "" "" "WINDOWS_LIBRARIES" ${ARGN})
    file(GLOB shared CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(KALVET_PLATFORM STREQUAL "MAC")
        file(GLOB half CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/mac/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/mac/*.mm)
    else()
        file(GLOB half CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/win/*.cpp)
    endif()
    add_library(${target} OBJECT ${shared} ${half})
    target_link_libraries(${target} PUBLIC kalvet_platform PRIVATE kalvet_warnings)
    if(KALVET_PLATFORM STREQUAL "MAC")
        target_link_libraries(${target} PUBLIC kalvet_apple)
    elseif(SUBSYSTEM_WINDOWS_LIBRARIES)
        target_link_libraries(${target} PUBLIC ${SUBSYSTEM_WINDOWS_LIBRARIES})
    endif()
endfunction()
