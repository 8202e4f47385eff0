// ReihungAusgeben
// Aus dem Struktogramm „ReihungAusgeben“ erzeugt.

using System;
using System.Globalization;
using System.IO;
using System.Text;

public class ReihungAusgeben {
    static void SetUp() {
        var output = new StreamWriter(Console.OpenStandardOutput(), new UTF8Encoding(false));
        output.AutoFlush = true;
        Console.SetOut(output);
    }

    // Eine Kommazahl kürzest, ohne Exponent, mit .0 wenn ganz.
    static string real_text(double x) {
        if (double.IsNaN(x)) return "nan";
        if (double.IsInfinity(x)) return x > 0 ? "inf" : "-inf";
        string s = "";
        for (int digits = 1; digits <= 17; digits++) {
            s = x.ToString("E" + (digits - 1), CultureInfo.InvariantCulture);
            if (double.Parse(s, CultureInfo.InvariantCulture) == x) break;
        }
        bool negative = s.StartsWith("-");
        if (negative) s = s.Substring(1);
        int e = s.IndexOf('E');
        int exponent = int.Parse(s.Substring(e + 1), CultureInfo.InvariantCulture);
        string mantissa = s.Substring(0, e).Replace(".", "").TrimEnd('0');
        if (mantissa.Length == 0) mantissa = "0";
        if (x != 0 && (Math.Abs(x) < 1e-4 || Math.Abs(x) >= 1e16)) {
            string m = mantissa.Length > 1 ? mantissa.Substring(0, 1) + "." + mantissa.Substring(1) : mantissa;
            return (negative ? "-" : "") + m + (exponent < 0 ? "e-" : "e+")
                + Math.Abs(exponent).ToString("00", CultureInfo.InvariantCulture);
        }
        int point = exponent + 1;
        if (point <= 0)
            s = "0." + new string('0', -point) + mantissa;
        else if (point >= mantissa.Length)
            s = mantissa + new string('0', point - mantissa.Length) + ".0";
        else
            s = mantissa.Substring(0, point) + "." + mantissa.Substring(point);
        return negative ? "-" + s : s;
    }

    static string bool_text(bool b) {
        return b ? "wahr" : "falsch";
    }

    // Ein Feld wie {1, 2, 3}, Texte in Anführungszeichen.
    static string array_text(long[] a) {
        var s = new StringBuilder("{");
        for (int i = 0; i < a.Length; i++) {
            if (i > 0) s.Append(", ");
            s.Append(a[i].ToString(CultureInfo.InvariantCulture));
        }
        return s.Append("}").ToString();
    }

    static string array_text(double[] a) {
        var s = new StringBuilder("{");
        for (int i = 0; i < a.Length; i++) {
            if (i > 0) s.Append(", ");
            s.Append(real_text(a[i]));
        }
        return s.Append("}").ToString();
    }

    static string array_text(bool[] a) {
        var s = new StringBuilder("{");
        for (int i = 0; i < a.Length; i++) {
            if (i > 0) s.Append(", ");
            s.Append(bool_text(a[i]));
        }
        return s.Append("}").ToString();
    }

    static string array_text(string[] a) {
        var s = new StringBuilder("{");
        for (int i = 0; i < a.Length; i++) {
            if (i > 0) s.Append(", ");
            s.Append("\"" + a[i] + "\"");
        }
        return s.Append("}").ToString();
    }

    // Unterprogramm „zeige(f)“
    static void zeige(double[] f) {
        Console.WriteLine("f = " + array_text(f));
    }

    public static void Main() {
        SetUp();
        long[] a = new long[0];
        string[] t = new string[0];
        double[] r = new double[0];
        bool[] w = new bool[0];
        long[] leer = new long[0];
        a = new long[] {1, 2};
        t = new string[] {"x", "ä €"};
        r = new double[] {2.5, 4.0};
        Console.WriteLine(array_text(a) + " " + array_text(t) + " " + array_text(r));
        w = new bool[] {true, false};
        a[0] = -3;
        Console.WriteLine(array_text(w) + array_text(a));
        leer = new long[] {};
        Console.WriteLine(array_text(leer) + " " + leer.Length.ToString(CultureInfo.InvariantCulture));
        zeige(r);
        zeige(new double[] {0.5});
    }
}
