// SPDX-License-Identifier: MIT
// The floor: selects the locale, reads two doubles and writes one, with
// the standard streams and nothing else.
#include <clocale>
#include <iostream>

int main()
{
	std::setlocale(LC_ALL, "Russian");
	double L, x;
	std::cin >> L >> x;
	std::cout << L / x << '\n';
}
