# cmake -DINPUT=product.svg -DOUTPUT=icon.svg -P square-icon.cmake
#
# The product picture is 168 x 135; an icon is square. The picture's sky is
# stretched over a 168 x 168 rounded square, the grid and the lens stay centred.
file(READ ${INPUT} svg)
set(root_old [[width="168" height="135" viewBox="0 0 168 135"]])
set(root_new [[width="168" height="168" viewBox="0 -16.5 168 168"]])
set(sky_old [[<rect width="168" height="135" fill="url(#sky)"/>]])
set(sky_new [[<rect y="-16.5" width="168" height="168" rx="16" fill="url(#sky)"/>]])
foreach(part root sky)
  string(FIND "${svg}" "${${part}_old}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${INPUT} changed: no ${${part}_old} to square the icon by")
  endif()
  string(REPLACE "${${part}_old}" "${${part}_new}" svg "${svg}")
endforeach()
get_filename_component(dir ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${dir})
file(WRITE ${OUTPUT} "${svg}")
