# SPDX-License-Identifier: MIT
# Text for Windows users, written to OUT: CR LF line ends, and a byte
# order mark where the text is not ASCII, so that every Notepad reads it
# as UTF-8.  For the zip's README.txt and LICENSE.txt alike.
function(rod_write_windows_text out text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  if(text MATCHES "[^\t\r\n -~]")
    string(ASCII 239 187 191 bom)
    set(text "${bom}${text}")
  endif()
  file(WRITE ${out} "${text}")
endfunction()
