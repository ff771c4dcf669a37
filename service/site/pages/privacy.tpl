{{%AUTOESCAPE context="HTML"}}
<p>{{ORGANISER}} sparar bara det som tävlingarna och tjänsten behöver. Här står vad vi sparar, varför, hur länge och vad du kan göra.</p>
<h2>Vad vi sparar</h2>
<ul>
<li>Om dig som medlem: din e&#8209;postadress, ditt lösenord som ett saltat kontrollvärde (själva lösenordet sparas aldrig), när du blev medlem och bekräftade adressen, och vem som tipsade dig, om du skrev in en tipsare.</li>
<li>Dina registrerade poäng: poängen, speltiden, banan du nådde, när du registrerade dem, en beskrivning av spelet och datorn som spelet skickar (processortyp, en kontrollsumma av programmet) och spelets repris, det vill säga vilka tangenter som trycktes när.</li>
<li>Datorns nätadress (IP&#8209;adress) för poäng som inte godtas och för brev vi skickar, för att stoppa fusk och missbruk, och de nätadresser du loggat in från under det senaste halvåret, så att den som gissar lösenord inte stänger ute dig.</li>
<li>Vilka e&#8209;postadresser någon har prövat fel lösenord för, och när, så att den som gissar kan hållas tillbaka.</li>
<li>Brev vi skickar till dig eller till vänner du utmanar, tills de är skickade.</li>
<li>En åtkomstlogg över varje besök på sidorna och varje registrering: datorns nätadress, tiden, vilken sida som visades (utan det som står efter ett frågetecken i adressen, så att inga länkar från brev och inga e&#8209;postadresser hamnar där), svaret, sidan du kom ifrån och webbläsarens namn och version.</li>
<li>Kakor: <code>frosto_form</code> som skyddar formulären medan webbläsaren är öppen, <code>frosto_medlem</code> när du loggar in, som gäller i en timme, och <code>frosto_lank</code> när du öppnar en länk från oss, bara på länkens sida och som längst i en vecka.</li>
</ul>
<h2>Varför, och med vilken rätt</h2>
<p>Medlemskapet, poängen och reprisen behövs för att du ska kunna vara med i tävlingarna enligt <a href="{{RULES_PATH}}">tävlingsreglerna</a>: det är vårt avtal med dig (artikel 6.1 b i dataskyddsförordningen). Nätadresserna och åtkomstloggen behövs för att hålla tjänsten igång och stoppa fusk och angrepp: det är vårt berättigade intresse (artikel 6.1 f), och du har rätt att invända mot det.</p>
<h2>Hur länge</h2>
<ul>
<li>Medlemskapet sparas så länge du är medlem. Avslutar du det tas din adress, ditt lösenord, dina länkar, inloggningar och brev bort direkt; dina poäng finns kvar utan namn och syns inte på topplistorna.</li>
<li>Ett medlemskap vars adress aldrig bekräftas tas bort på samma sätt {{UNCONFIRMED_DAYS}} dagar efter att det skapades.</li>
<li>Misslyckade inloggningar glöms efter en timme, och nätadresser du loggat in från efter ett halvår.</li>
<li>En länk för nytt lösenord gäller i en timme och en bekräftelselänk i en vecka. Skickade brev tas bort ur kön efter ett dygn.</li>
<li>Åtkomstloggen sparas i {{ACCESS_LOG_DAYS}} dagar och raderas sedan.</li>
</ul>
<h2>Vem ser uppgifterna</h2>
<p>Topplistorna visar bara en förkortad adress (till exempel ”spe…e@exempel.se”). Hela uppgifterna ser bara arrangören, för att utse vinnare och stoppa fusk. Vi säljer inte uppgifterna och lämnar bara ut dem om lagen kräver det.</p>
<h2>Dina rättigheter</h2>
<p>Du har rätt att få veta vilka uppgifter vi har om dig och få en kopia av dem, att få fel rättade, att få uppgifterna raderade och att invända mot det vi gör med stöd av vårt berättigade intresse. På <a href="{{MEMBER_PATH}}">Mitt medlemskap</a> ser du dina poäng, byter lösenord och avslutar medlemskapet. För allt annat: skriv till <a class="hel" href="mailto:{{CONTACT}}">{{CONTACT}}</a>.</p>
<p>Tycker du att vi hanterar dina uppgifter fel har du rätt att klaga hos Integritetsskyddsmyndigheten (IMY), <a href="https://www.imy.se/">www.imy.se</a>.</p>
<p>Personuppgiftsansvarig är {{ORGANISER}}{{#ADDRESS}}, {{ORGANISER_ADDRESS}}{{/ADDRESS}}.</p>
