// ReihungAusgeben
// Aus dem Struktogramm „ReihungAusgeben“ erzeugt.

program ReihungAusgeben;

{$mode objfpc}{$H+}
// Konstanten mit Komma in double, wie das Struktogramm sie liest.
{$MINFPCONSTPREC 64}

uses
    SysUtils;

type
    TInt64Array = array of Int64;
    TDoubleArray = array of Double;
    TBooleanArray = array of Boolean;
    TAnsiStringArray = array of AnsiString;

procedure SetUp;
begin
    FormatSettings.DecimalSeparator := '.';
end;

// Eine Kommazahl kürzest, ohne Exponent, mit .0 wenn ganz.
function real_text(x: Double): AnsiString;
var
    digits, exponent, point, e: Integer;
    s, mantissa: AnsiString;
    back: Double;
    negative: Boolean;
begin
    if x = 0 then
        Exit('0.0');
    digits := 1;
    s := FloatToStrF(x, ffExponent, digits, 3);
    back := StrToFloat(s);
    while (digits < 17) and (back <> x) do
    begin
        digits := digits + 1;
        s := FloatToStrF(x, ffExponent, digits, 3);
        back := StrToFloat(s);
    end;
    negative := s[1] = '-';
    if negative then
        Delete(s, 1, 1);
    e := Pos('E', s);
    exponent := StrToInt(Copy(s, e + 1, Length(s)));
    mantissa := StringReplace(Copy(s, 1, e - 1), '.', '', []);
    while (Length(mantissa) > 1) and (mantissa[Length(mantissa)] = '0') do
        Delete(mantissa, Length(mantissa), 1);
    if (Abs(x) < 1e-4) or (Abs(x) >= 1e16) then
    begin
        if Length(mantissa) > 1 then
            s := mantissa[1] + '.' + Copy(mantissa, 2, Length(mantissa))
        else
            s := mantissa;
        if exponent < 0 then
            s := s + 'e-'
        else
            s := s + 'e+';
        if Abs(exponent) < 10 then
            s := s + '0';
        s := s + IntToStr(Abs(exponent));
        if negative then
            s := '-' + s;
        Exit(s);
    end;
    point := exponent + 1;
    if point <= 0 then
        s := '0.' + StringOfChar('0', -point) + mantissa
    else if point >= Length(mantissa) then
        s := mantissa + StringOfChar('0', point - Length(mantissa)) + '.0'
    else
        s := Copy(mantissa, 1, point) + '.' + Copy(mantissa, point + 1, Length(mantissa));
    if negative then
        s := '-' + s;
    Result := s;
end;

function bool_text(b: Boolean): AnsiString;
begin
    if b then
        Result := 'wahr'
    else
        Result := 'falsch';
end;

// Ein Feld wie {1, 2, 3}, Texte in Anführungszeichen.
function array_text(const a: TInt64Array): AnsiString; overload;
var
    i: Integer;
begin
    Result := '{';
    for i := 0 to High(a) do
    begin
        if i > 0 then
            Result := Result + ', ';
        Result := Result + IntToStr(a[i]);
    end;
    Result := Result + '}';
end;

function array_text(const a: TDoubleArray): AnsiString; overload;
var
    i: Integer;
begin
    Result := '{';
    for i := 0 to High(a) do
    begin
        if i > 0 then
            Result := Result + ', ';
        Result := Result + real_text(a[i]);
    end;
    Result := Result + '}';
end;

function array_text(const a: TBooleanArray): AnsiString; overload;
var
    i: Integer;
begin
    Result := '{';
    for i := 0 to High(a) do
    begin
        if i > 0 then
            Result := Result + ', ';
        Result := Result + bool_text(a[i]);
    end;
    Result := Result + '}';
end;

function array_text(const a: TAnsiStringArray): AnsiString; overload;
var
    i: Integer;
begin
    Result := '{';
    for i := 0 to High(a) do
    begin
        if i > 0 then
            Result := Result + ', ';
        Result := Result + '"' + a[i] + '"';
    end;
    Result := Result + '}';
end;

procedure zeige(f: TDoubleArray); forward;

// Unterprogramm „zeige(f)“
procedure zeige(f: TDoubleArray);
begin
    WriteLn('f = ' + array_text(f));
end;

var
    a: TInt64Array;
    t: TAnsiStringArray;
    r: TDoubleArray;
    w: TBooleanArray;
    leer: TInt64Array;

begin
    SetUp;
    a := TInt64Array.Create(1, 2);
    t := TAnsiStringArray.Create('x', 'ä €');
    r := TDoubleArray.Create(2.5, 4.0);
    WriteLn(array_text(a), ' ', array_text(t), ' ', array_text(r));
    w := TBooleanArray.Create(True, False);
    a[0] := -3;
    WriteLn(array_text(w), array_text(a));
    leer := TInt64Array(nil);
    WriteLn(array_text(leer), ' ', IntToStr(Length(leer)));
    zeige(r);
    zeige(TDoubleArray.Create(0.5));
end.
