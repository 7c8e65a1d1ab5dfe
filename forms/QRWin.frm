object QRWin: TQRWin
  Left = 0
  Top = 0
  Width = 794
  Height = 1123
  Caption = 'QRWin'
  Font.Name = 'MS Sans Serif'
  Font.Height = -11
  Font.Color = clWindowText
  object RaportQR: TQuickRep
    Left = 0
    Top = 0
    Width = 794
    Height = 1123
    Color = clWhite
    Font.Name = 'Arial'
    Font.Height = -13
    Font.Color = clWindowText
    Units = MM
    Page.PaperSize = A4
    Page.Orientation = poPortrait
    Page.Length = 2970
    Page.Width = 2100
    Page.TopMargin = 100
    Page.BottomMargin = 100
    Page.LeftMargin = 100
    Page.RightMargin = 100
    Options = [FirstPageHeader, LastPageFooter]
    PrintIfEmpty = True
    ReportTitle = ''
    BeforePrint = RaportQRBeforePrint
    OnNeedData = RaportQRNeedData
    object TitleBand1: TQRBand
      Left = 38
      Top = 65
      Size.Width = 1899.7083
      Size.Height = 105.8333
      Color = clWhite
      BandType = rbTitle
      BeforePrint = PageHeaderBand1BeforePrint
      object QRLabel1: TQRLabel
        Size.Left = 740.8
        Size.Top = 21.2
        Size.Width = 415.4
        Size.Height = 60.9
        Caption = 'Lista kodów EAN'
        Color = clWhite
        Font.Charset = 238
        Font.Name = 'Arial'
        Font.Height = -19
        Font.Style = [fsBold]
        Font.Color = clWindowText
        Alignment = taLeftJustify
        AutoSize = True
        Transparent = False
        WordWrap = True
      end
    end
    object ColumnHeaderBand1: TQRBand
      Left = 38
      Top = 105
      Size.Width = 1899.7083
      Size.Height = 84.6667
      Color = clWhite
      BandType = rbColumnHeader
      Frame.DrawBottom = True
      BeforePrint = PageHeaderBand1BeforePrint
      object QRLabel2: TQRLabel
        Size.Left = 169.3
        Size.Top = 10.6
        Size.Width = 227.5
        Size.Height = 63.5
        Caption = 'Kod EAN'
        Color = clWhite
        Font.Name = 'Arial Black'
        Font.Height = -16
        Font.Style = [fsBold]
        Font.Color = clWindowText
        Alignment = taLeftJustify
        AutoSize = True
        Transparent = False
        WordWrap = True
      end
      object QRLabel3: TQRLabel
        Size.Left = 0
        Size.Top = 10.6
        Size.Width = 84.7
        Size.Height = 63.5
        Caption = 'Lp.'
        Color = clWhite
        Font.Name = 'Arial Black'
        Font.Height = -16
        Font.Style = [fsBold]
        Font.Color = clWindowText
        Alignment = taLeftJustify
        AutoSize = True
        Transparent = False
        WordWrap = True
      end
    end
    object DB1: TQRBand
      Left = 38
      Top = 137
      Size.Width = 1899.7083
      Size.Height = 169.3333
      Color = clWhite
      BandType = rbDetail
      BeforePrint = PageHeaderBand1BeforePrint
      object KodEAN1: TQRLabel
        Size.Left = 169.3
        Size.Top = 10.6
        Size.Width = 277.8
        Size.Height = 50.3
        Caption = 'KodEAN1'
        Color = clWhite
        Font.Name = 'Arial'
        Font.Height = -15
        Font.Style = [fsBold]
        Font.Color = clWindowText
        Alignment = taLeftJustify
        AutoSize = True
        Transparent = False
        WordWrap = True
      end
      object KodEAN2: TQRLabel
        Size.Left = 1121.8
        Size.Top = 10.6
        Size.Width = 277.8
        Size.Height = 50.3
        Caption = 'KodEAN2'
        Color = clWhite
        Font.Name = 'Arial'
        Font.Height = -15
        Font.Style = [fsBold]
        Font.Color = clWindowText
        Alignment = taLeftJustify
        AutoSize = True
        Transparent = False
        WordWrap = True
      end
      object EanBC1: TQRBarcode
        Size.Left = 502.7
        Size.Top = 10.6
        Size.Width = 346.6
        Size.Height = 150.8
        BarCodeType = EAN
        Text = '5901234567002'
        HeightInInches = 0.594
        WidthInInches = 1.365
        TopInInches = 0.042
        LeftInInches = 1.979
        Magnification = 1.0
      end
      object EanBC2: TQRBarcode
        Size.Left = 1455.2
        Size.Top = 10.6
        Size.Width = 346.6
        Size.Height = 150.8
        BarCodeType = EAN
        Text = '5901234567002'
        HeightInInches = 0.594
        WidthInInches = 1.365
        TopInInches = 0.042
        LeftInInches = 5.729
        Magnification = 1.0
      end
      object QRLp1: TQRLabel
        Size.Left = 5.3
        Size.Top = 10.6
        Size.Width = 127.0
        Size.Height = 50.3
        Caption = 'QRLp1'
        Color = clWhite
        Font.Name = 'Arial'
        Font.Height = -15
        Font.Color = clWindowText
        Alignment = taRightJustify
        AutoSize = False
        Transparent = False
        WordWrap = True
      end
      object QRLp2: TQRLabel
        Size.Left = 957.8
        Size.Top = 10.6
        Size.Width = 127.0
        Size.Height = 50.3
        Caption = 'QRLp2'
        Color = clWhite
        Font.Name = 'Arial'
        Font.Height = -15
        Font.Color = clWindowText
        Alignment = taRightJustify
        AutoSize = False
        Transparent = False
        WordWrap = True
      end
    end
    object PageHeaderBand1: TQRBand
      Left = 38
      Top = 38
      Size.Width = 1899.7083
      Size.Height = 71.4375
      Color = clWhite
      BandType = rbPageHeader
      BeforePrint = PageHeaderBand1BeforePrint
      object QRSysData1: TQRSysData
        Size.Left = 1651.0
        Size.Top = 13.2
        Size.Width = 235.5
        Size.Height = 45.0
        Color = clWhite
        Font.Name = 'Arial'
        Font.Height = -13
        Font.Color = clWindowText
        Alignment = taRightJustify
        AutoSize = False
        Transparent = False
        WordWrap = True
        Data = qrsDate
        Text = ''
      end
    end
    object PageFooterBand1: TQRBand
      Left = 38
      Top = 201
      Size.Width = 1899.7083
      Size.Height = 66.1458
      Color = clWhite
      BandType = rbPageFooter
      Frame.DrawTop = True
      BeforePrint = PageHeaderBand1BeforePrint
      object QRSysData2: TQRSysData
        Size.Left = 828.1
        Size.Top = 10.6
        Size.Width = 243.4
        Size.Height = 45.0
        Color = clWhite
        Font.Name = 'Arial'
        Font.Height = -13
        Font.Color = clWindowText
        Alignment = taLeftJustify
        AutoSize = True
        Transparent = False
        WordWrap = True
        Data = qrsPageNumber
        Text = 'Strona: '
      end
    end
  end
end
