// Hauptprogramm
// Aus dem Struktogramm „Hauptprogramm“ erzeugt.

using System;
using System.Globalization;
using System.IO;
using System.Text;

public class Unterprogramme {
    static void SetUp() {
        var output = new StreamWriter(Console.OpenStandardOutput(), new UTF8Encoding(false));
        output.AutoFlush = true;
        Console.SetOut(output);
    }

    // Unterprogramm „quadrat(x)“
    static long quadrat(long x) {
        return x * x;
    }

    // Unterprogramm „zeige(name, n)“
    static void zeige(string name, long n) {
        Console.WriteLine(name + ": " + n.ToString(CultureInfo.InvariantCulture));
        if (n > 3) {
            return;
        }
        Console.WriteLine("klein");
    }

    public static void Main() {
        SetUp();
        long q = 0;
        Console.WriteLine(quadrat(7).ToString(CultureInfo.InvariantCulture));
        zeige("Wert", 5);
        q = quadrat(quadrat(2));
        Console.WriteLine(q.ToString(CultureInfo.InvariantCulture));
    }
}
