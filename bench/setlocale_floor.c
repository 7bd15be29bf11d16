/* SPDX-License-Identifier: MIT */
/* The second floor: a dynamically linked C program that only selects the
 * locale rod selects, and exits. */
#include <locale.h>

int main(void)
{
	setlocale(LC_ALL, "Russian");
	return 0;
}
