# Warnings for our own targets; third-party headers come in as SYSTEM includes.
# Shadowing is checked among locals only: fields carry no prefix, so constructor parameters share their names.
function(moorwake_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
    -Woverloaded-virtual -Wnull-dereference -Wformat=2 -Wimplicit-fallthrough)
  if(MOORWAKE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
