/*
 * Prints the sum of the numbers from 1 to n.
 */
#include <iostream>
using namespace std;

int main() {
    int n;
    cin >> n;
    int summe = 0;
    for (int i = 1; i <= n; ++i) {
        summe += i;
    }
    cout << "Summe: " << summe << endl;
    return 0;
}
