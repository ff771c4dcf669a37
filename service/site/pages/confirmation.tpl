{{%AUTOESCAPE context="HTML"}}
<p>Tryck på knappen för att bekräfta att e-postadressen är din. Då är du med i tävlingarna, och dina poäng syns på topplistorna.</p>
<form method="post" action="{{CONFIRMATION_PATH}}">
<input type="hidden" name="formtoken" value="{{FORM_TOKEN}}">
<input type="hidden" name="token" value="{{TOKEN}}">
<button type="submit" id="skicka">Bekräfta min adress</button>
</form>
