# SPDX-License-Identifier: MIT
# The release's date, kept once beside its version, and the forms of it
# that the manual pages, the changelog, rod.exe's version resource and the
# packages' time stamps need.
set(ROD_RELEASE_DATE 2026-12-22)

string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+)$" date "${ROD_RELEASE_DATE}")
math(EXPR year "${CMAKE_MATCH_1}")
math(EXPR month "${CMAKE_MATCH_2}")
math(EXPR day "${CMAKE_MATCH_3}")
set(ROD_RELEASE_YEAR ${year})

# Days since 1970-01-01 of a civil date (the proleptic Gregorian calendar,
# years from 0 on), by the usual shift of the year's start to March.
if(month LESS_EQUAL 2)
  math(EXPR y "${year} - 1")
  math(EXPR m "${month} + 9")
else()
  set(y ${year})
  math(EXPR m "${month} - 3")
endif()
math(EXPR era "${y} / 400")
math(EXPR yoe "${y} - ${era} * 400")
math(EXPR doy "(153 * ${m} + 2) / 5 + ${day} - 1")
math(EXPR doe "${yoe} * 365 + ${yoe} / 4 - ${yoe} / 100 + ${doy}")
math(EXPR days "${era} * 146097 + ${doe} - 719468")
math(EXPR ROD_RELEASE_EPOCH "${days} * 86400")

math(EXPR weekday "(${days} + 4) % 7")	# 1970-01-01 was a Thursday
set(weekdays Sun Mon Tue Wed Thu Fri Sat)
list(GET weekdays ${weekday} wd)
math(EXPR mi "${month} - 1")
set(en_months January February March April May June July August September
  October November December)
list(GET en_months ${mi} en_month)
string(SUBSTRING "${en_month}" 0 3 mon)
if(day LESS 10)
  set(dd 0${day})
else()
  set(dd ${day})
endif()

set(ROD_RELEASE_DATE_EN "${en_month} ${day}, ${year}")	# the manual's footer
if(month LESS 10)
  set(mm 0${month})
else()
  set(mm ${month})
endif()
set(ROD_RELEASE_DATE_RU "${dd}.${mm}.${year}")	# the Windows readme's
set(ROD_RELEASE_DATE_RFC2822 "${wd}, ${dd} ${mon} ${year} 00:00:00 +0000")
