// ReihungAusgeben
// Aus dem Struktogramm „ReihungAusgeben“ erzeugt.

import java.io.FileDescriptor;
import java.io.FileOutputStream;
import java.io.PrintStream;
import java.math.BigDecimal;
import java.nio.charset.StandardCharsets;

public class ReihungAusgeben {
    private static final PrintStream OUT =
            new PrintStream(new FileOutputStream(FileDescriptor.out), true, StandardCharsets.UTF_8);

    // Eine Kommazahl kürzest, mit .0 wenn ganz; ab 1e16 und unter 1e-4 mit Exponent.
    static String real_text(double x) {
        if (Double.isNaN(x)) return "nan";
        if (Double.isInfinite(x)) return x > 0 ? "inf" : "-inf";
        if (x == 0) return 1 / x < 0 ? "-0.0" : "0.0";
        BigDecimal d = new BigDecimal(Double.toString(x)).stripTrailingZeros();
        if (Math.abs(x) >= 1e-4 && Math.abs(x) < 1e16) {
            String s = d.toPlainString();
            return s.contains(".") ? s : s + ".0";
        }
        String digits = d.unscaledValue().abs().toString();
        int exponent = digits.length() - 1 - d.scale();
        String mantissa = digits.length() > 1 ? digits.charAt(0) + "." + digits.substring(1) : digits;
        return (x < 0 ? "-" : "") + mantissa + (exponent < 0 ? "e-" : "e+")
                + (Math.abs(exponent) < 10 ? "0" : "") + Math.abs(exponent);
    }

    static String bool_text(boolean b) {
        return b ? "wahr" : "falsch";
    }

    // Ein Feld wie {1, 2, 3}, Texte in Anführungszeichen.
    static String array_text(long[] a) {
        StringBuilder s = new StringBuilder("{");
        for (int i = 0; i < a.length; i++) {
            if (i > 0) s.append(", ");
            s.append(Long.toString(a[i]));
        }
        return s.append("}").toString();
    }

    static String array_text(double[] a) {
        StringBuilder s = new StringBuilder("{");
        for (int i = 0; i < a.length; i++) {
            if (i > 0) s.append(", ");
            s.append(real_text(a[i]));
        }
        return s.append("}").toString();
    }

    static String array_text(boolean[] a) {
        StringBuilder s = new StringBuilder("{");
        for (int i = 0; i < a.length; i++) {
            if (i > 0) s.append(", ");
            s.append(bool_text(a[i]));
        }
        return s.append("}").toString();
    }

    static String array_text(String[] a) {
        StringBuilder s = new StringBuilder("{");
        for (int i = 0; i < a.length; i++) {
            if (i > 0) s.append(", ");
            s.append("\"" + a[i] + "\"");
        }
        return s.append("}").toString();
    }

    // Unterprogramm „zeige(f)“
    static void zeige(double[] f) {
        OUT.println("f = " + array_text(f));
    }

    public static void main(String[] args) {
        long[] a = new long[0];
        String[] t = new String[0];
        double[] r = new double[0];
        boolean[] w = new boolean[0];
        long[] leer = new long[0];
        a = new long[] {1, 2};
        t = new String[] {"x", "ä €"};
        r = new double[] {2.5, 4.0};
        OUT.println(array_text(a) + " " + array_text(t) + " " + array_text(r));
        w = new boolean[] {true, false};
        a[0] = -3;
        OUT.println(array_text(w) + array_text(a));
        leer = new long[] {};
        OUT.println(array_text(leer) + " " + Long.toString(leer.length));
        zeige(r);
        zeige(new double[] {0.5});
    }
}
