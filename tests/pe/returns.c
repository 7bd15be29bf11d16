/* SPDX-License-Identifier: MIT */
/* A program that does nothing, for the check of rod.exe's headers to
 * refuse when it is linked for a subsystem XP cannot run. */
int main(void)
{
	return 0;
}
