# Warning and sanitizer flags shared by every target of the project.

add_compile_options(-Wall -Wextra -Wpedantic)
if(ZEP_WARNINGS_AS_ERRORS)
  add_compile_options(-Werror)
endif()

if(ZEP_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
elseif(ZEP_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT ZEP_SANITIZE STREQUAL "")
  message(FATAL_ERROR "ZEP_SANITIZE must be empty, address or thread, not '${ZEP_SANITIZE}'")
endif()

# The include folders of the public headers, for targets of this build.
set(ZEP_PUBLIC_INCLUDE_DIRS
    ${PROJECT_SOURCE_DIR}/host
    ${PROJECT_SOURCE_DIR}/module
    ${PROJECT_SOURCE_DIR}/attributes
    ${PROJECT_SOURCE_DIR}/properties
    ${PROJECT_SOURCE_DIR}/adaptors)

function(zep_library_options target)
  target_include_directories(${target} PUBLIC ${ZEP_PUBLIC_INCLUDE_DIRS})
endfunction()
