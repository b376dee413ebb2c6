# Warning flags for project code. Generated code (protobuf) does not call this.
function(zolt_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()
