# SPDX-License-Identifier: MIT
# What the manual pages show for each Russian letter, and for the Russian
# quotation marks, on a device without them (groff's ascii and latin1, as
# `LANG=C man` uses): a transliteration, as groff fallback characters,
# which a device with the glyphs never uses.  The pages take the lines
# from ROD_MAN_CYRILLIC.  mandoc, which has no fallbacks, reads past them:
# \n[.x], groff's major version, is 0 there.
set(cyrillic
  0410 A 0411 B 0412 V 0413 G 0414 D 0415 E 0401 E 0416 Zh 0417 Z
  0418 I 0419 Y 041A K 041B L 041C M 041D N 041E O 041F P 0420 R
  0421 S 0422 T 0423 U 0424 F 0425 Kh 0426 Ts 0427 Ch 0428 Sh 0429 Shch
  042A "\\(dq" 042B Y 042C ' 042D E 042E Yu 042F Ya
  0430 a 0431 b 0432 v 0433 g 0434 d 0435 e 0451 e 0436 zh 0437 z
  0438 i 0439 y 043A k 043B l 043C m 043D n 043E o 043F p 0440 r
  0441 s 0442 t 0443 u 0444 f 0445 kh 0446 ts 0447 ch 0448 sh 0449 shch
  044A "\\(dq" 044B y 044C ' 044D e 044E yu 044F ya)
set(ROD_MAN_CYRILLIC ".if \\n[.x] \\{\\")
while(cyrillic)
  list(POP_FRONT cyrillic code latin)
  string(APPEND ROD_MAN_CYRILLIC "\n.  fchar \\[u${code}] ${latin}")
endwhile()
# And the Russian quotation marks.
string(APPEND ROD_MAN_CYRILLIC "\n.  fchar \\(Fo <<\n.  fchar \\(Fc >>\n.\\}")
