# One place for the language level, warnings and sanitizers; every target links it.
option(PARTY_WERROR "Treat warnings as errors" OFF)
option(PARTY_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

add_library(party_compile_settings INTERFACE)
target_compile_features(party_compile_settings INTERFACE cxx_std_20)
target_compile_definitions(party_compile_settings INTERFACE
  QT_DISABLE_DEPRECATED_UP_TO=0x060000)
if(MSVC)
  # The sources are UTF-8 (emoji and the rupee sign in literals); Qt checks __cplusplus for C++20.
  target_compile_options(party_compile_settings INTERFACE /W4 /permissive- /utf-8 /Zc:__cplusplus)
  if(PARTY_WERROR)
    target_compile_options(party_compile_settings INTERFACE /WX)
  endif()
else()
  target_compile_options(party_compile_settings INTERFACE -Wall -Wextra -Wpedantic)
  if(PARTY_WERROR)
    target_compile_options(party_compile_settings INTERFACE -Werror)
  endif()
endif()
if(PARTY_SANITIZE)
  target_compile_options(party_compile_settings INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(party_compile_settings INTERFACE -fsanitize=address,undefined)
endif()
